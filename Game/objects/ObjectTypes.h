#pragma once

// Gives the field object factory the creators of the object classes; once, at start-up.
void RegisterObjectTypes();
