#pragma once

// Registers the persons with the layout factory under the names the field and the persons pool
// create them by: "morvane", "worker", "frenky", "master", "guard". Called once at start-up;
// calling it again changes nothing.
void RegisterPersonTypes();
