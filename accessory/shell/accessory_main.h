#pragma once
// The accessory's main routine: start-up, then the event loop for ever.

[[noreturn]] void accessory_main();
// The two halves, apart so that the loop can be read pass by pass.
void shell_start();
void shell_pass();
