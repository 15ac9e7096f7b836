// Placeholder until this part of the artwork subsystem lands.
