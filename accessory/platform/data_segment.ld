/* The accessory's static records form one segment of at most 64 KiB. */
ASSERT(__stop_acc_data - __start_acc_data <= 0x10000, "accessory data segment exceeds 64 KiB");
