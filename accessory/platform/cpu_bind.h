#pragma once
// Ties the accessory's door to the machine it is loaded into; called by the program's entry
// before anything else runs.
namespace machine {
class Machine;
}

void cpu_bind(machine::Machine* machine);
