#pragma once

// Gives the field object factory the creators of the five factories and the market.
void RegisterFactoryTypes();
