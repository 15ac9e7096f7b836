// Placeholder until the PNG decoder lands.
