// The game port at 201h. A write fires the four one-shots; each axis bit
// (0 and 1: stick A's x and y) reads 1 until its one-shot times out, after a
// time that grows with the stick's position. Bits 4 and 5 are stick A's
// buttons, 0 while pressed. With no stick attached the port reads a
// constant and its axis bits never change.
#pragma once

#include <cstdint>

namespace pc {

// Attaches stick A (or moves it): x and y from 0 (left, up) to 255 (right,
// down), buttons bit 0 button 1 and bit 1 button 2, set while pressed.
void gameport_attach(uint8_t x, uint8_t y, uint8_t buttons);
void gameport_detach();
// PIT clocks an axis one-shot lasts at position p.
uint32_t gameport_axis_clocks(uint8_t p);

}  // namespace pc
