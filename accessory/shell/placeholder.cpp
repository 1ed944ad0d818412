// Defines one global int, zero at start through static storage.
int acc_placeholder;
