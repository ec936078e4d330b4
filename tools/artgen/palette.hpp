/*
 * Names the colours the drawing code shares, as compile-time constants. Callers take a name and
 * may derive tints with lighter, darker or faded, so changing a value here also changes the shades
 * derived from it. Being inline, the constants can be included by many source files and still have
 * one definition each.
 */
#pragma once
#include "tools/artgen/draw.hpp"

// The one palette of the game's art.
namespace artgen::palette {

// Serves as the outline of shapes and as the colour of plain words, so a change shows in nearly
// all pictures.
inline constexpr Rgb ink = hex(0x3a2d3f);
inline constexpr Rgb white = hex(0xffffff);
inline constexpr Rgb cream = hex(0xfff6e0);
// Also the base for unlit stars and lost lives.
inline constexpr Rgb creamShade = hex(0xf1ddb3);
inline constexpr Rgb wood = hex(0xa8693a);
inline constexpr Rgb woodDark = hex(0x744523);

inline constexpr Rgb skyTop = hex(0x5fb9ee);
inline constexpr Rgb skyLow = hex(0xd7f1ff);
// Equal to white but named separately, so clouds can be tinted without touching anything else.
inline constexpr Rgb cloud = hex(0xffffff);
inline constexpr Rgb cloudShade = hex(0xd9ecf7);

inline constexpr Rgb grass = hex(0x7cc444);
inline constexpr Rgb grassDark = hex(0x4f9a2f);
inline constexpr Rgb grassLight = hex(0xa9de66);
inline constexpr Rgb leaf = hex(0x59b24a);
inline constexpr Rgb leafDark = hex(0x357a36);
inline constexpr Rgb leafLight = hex(0x93d869);
inline constexpr Rgb soil = hex(0x9c6b3e);
inline constexpr Rgb soilDark = hex(0x6b4527);
inline constexpr Rgb bark = hex(0x8a5631);
inline constexpr Rgb barkDark = hex(0x5e3a21);

inline constexpr Rgb water = hex(0x5cc6f0);
inline constexpr Rgb waterDeep = hex(0x2e8fd0);
inline constexpr Rgb foam = hex(0xf0fbff);
inline constexpr Rgb rock = hex(0x9ea3ab);
inline constexpr Rgb rockDark = hex(0x6c727b);
inline constexpr Rgb rockLight = hex(0xc9ced4);

inline constexpr Rgb red = hex(0xe8493f);
inline constexpr Rgb blue = hex(0x3f8fe0);
inline constexpr Rgb green = hex(0x5bbf49);
inline constexpr Rgb orange = hex(0xf7952f);
inline constexpr Rgb gold = hex(0xffcd36);
inline constexpr Rgb goldDark = hex(0xd8950f);
inline constexpr Rgb purple = hex(0x9a67d8);
inline constexpr Rgb pink = hex(0xff86ad);
inline constexpr Rgb teal = hex(0x2fb4a6);

// The walls' outlines, which the levels draw in these colours.
inline constexpr Rgb wallGreen = {0.216, 0.278, 0.106};
// Given as fractions from 0 to 1, unlike the hex entries: 0.294 is about 75 / 255.
inline constexpr Rgb wallGrey = {0.294, 0.294, 0.294};

inline constexpr Rgb fire = hex(0xff7a1a);
inline constexpr Rgb flame = hex(0xffc93a);
inline constexpr Rgb ice = hex(0xbfe8ff);
inline constexpr Rgb iceDeep = hex(0x7cc3ee);

// The lives field on the results panel is built from this, and life_off's rim is a lighter shade
// of it.
inline constexpr Rgb night = hex(0x22295e);
inline constexpr Rgb dusk = hex(0x7a4f9c);
inline constexpr Rgb glow = hex(0xffb070);

}  // namespace artgen::palette
