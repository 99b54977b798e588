// Our palette. Every ramp runs dark to light; the pictures pick from them
// with ramp_at, so no colour of the game is chosen pixel by pixel.
#include "image.h"

// Holds the shared colours: one near-black ink and a set of ramps, each with its darkest step at
// index 0. Drawing code reads a ramp in two ways: ramp_at picks a step from a light level, and a
// direct index such as kGold[5] names one fixed step. Ramps have six to eight steps, so an index
// that fits one can lie past the end of another. Adding or dropping a step also shifts what the
// direct indices into that ramp mean.
const Col kInk = hex(0x1b1320);
const Ramp kStone = {hex(0x25212b), hex(0x37323f), hex(0x4c4553), hex(0x635a67),
                     hex(0x7c727c), hex(0x978b91), hex(0xb3a6a6), hex(0xcfc2bb)};
const Ramp kFlag = {hex(0x2e2629), hex(0x453a3a), hex(0x5c4e4b), hex(0x74645c),
                    hex(0x8c7a6d), hex(0xa5917f), hex(0xbea993), hex(0xd6c2a8)};
const Ramp kDirt = {hex(0x2f2019), hex(0x452e22), hex(0x5c3f2c), hex(0x735137),
                    hex(0x8a6543), hex(0xa37b53), hex(0xbb9466)};
const Ramp kGrass = {hex(0x1b3324), hex(0x24472b), hex(0x315d31), hex(0x437536),
                     hex(0x5a8d3d), hex(0x78a648), hex(0x9cbe59), hex(0xc2d678)};
const Ramp kWood = {hex(0x2e1a15), hex(0x46271c), hex(0x603423), hex(0x7b442b),
                    hex(0x955734), hex(0xad6d41), hex(0xc48853), hex(0xd9a66b)};
const Ramp kWater = {hex(0x14203c), hex(0x1a2f58), hex(0x214276), hex(0x2a5a94),
                     hex(0x3b76ae), hex(0x5a96c6), hex(0x86b8da), hex(0xc0def0)};
// The lightest step has the same value as the imp's yellow eyes, which sprites.cpp writes as a
// literal, so a change here leaves the eyes as they are.
const Ramp kLava = {hex(0x2a0c12), hex(0x4e1212), hex(0x801a12), hex(0xb42c12),
                    hex(0xdc4e16), hex(0xf27e20), hex(0xfbb23c), hex(0xfde47c)};
const Ramp kRock = {hex(0x16141c), hex(0x211e28), hex(0x2d2935), hex(0x3b3644),
                    hex(0x4b4554), hex(0x5e5766), hex(0x736b79)};
const Ramp kBrick = {hex(0x2c1618), hex(0x46201f), hex(0x632c27), hex(0x7d3a2f),
                     hex(0x964b39), hex(0xad6048), hex(0xc47b5e)};
const Ramp kLeaf = {hex(0x0f2218), hex(0x16311d), hex(0x1f4323), hex(0x2c5829),
                    hex(0x3d6f30), hex(0x55883a), hex(0x74a247), hex(0x9abd5c)};
// Seven steps, and index 6 is used directly for the brightest glints, such as the hat's star and
// buckle, so the ramp can't be shortened without moving those.
const Ramp kGold = {hex(0x4a2c10), hex(0x734714), hex(0x9c661c), hex(0xc48b2a),
                    hex(0xe0b142), hex(0xf2d46e), hex(0xfff0b4)};
const Ramp kRed = {hex(0x2e0c14), hex(0x50141c), hex(0x7a1e24), hex(0xa42a2a),
                   hex(0xc8443a), hex(0xe26a50), hex(0xf49a78)};
const Ramp kBlue = {hex(0x121632), hex(0x1a2352), hex(0x223478), hex(0x2d4b9c),
                    hex(0x3f68ba), hex(0x5e8cd2), hex(0x8ab2e6), hex(0xc4dcf6)};
const Ramp kPurple = {hex(0x1e1030), hex(0x2f184a), hex(0x45246a), hex(0x5e348a),
                      hex(0x7a4ca8), hex(0x9a6cc4), hex(0xbe98dc)};
// Only six steps, so index 5 is the last. Faces are shaded from 0.55 upwards and stay in the light
// half.
const Ramp kSkin = {hex(0x4a2626), hex(0x7a4236), hex(0xa8644a),
                    hex(0xcc8a62), hex(0xe6ae82), hex(0xf6d0a8)};
const Ramp kParch = {hex(0x5a4230), hex(0x7e6244), hex(0xa3845c), hex(0xc2a578),
                     hex(0xdac094), hex(0xeadaae), hex(0xf6ecd0)};
const Ramp kIron = {hex(0x14141c), hex(0x23242e), hex(0x363844), hex(0x4c505c),
                    hex(0x676c78), hex(0x8a909a), hex(0xb6bcc4)};
// Six steps again: the imp's claws and teeth take kBone[5], the lightest and last one.
const Ramp kBone = {hex(0x4a4038), hex(0x75695a), hex(0x9e917c),
                    hex(0xc2b69c), hex(0xe0d6bc), hex(0xf6f0dc)};
const Ramp kTeal = {hex(0x0e2a30), hex(0x14404a), hex(0x1c5a64), hex(0x27767c),
                    hex(0x3a9492), hex(0x5cb4a8), hex(0x90d4c2)};
const Ramp kIce = {hex(0x1a2a44), hex(0x27426a), hex(0x3a5e8e), hex(0x5680b0),
                   hex(0x7ea6cc), hex(0xaacce4), hex(0xdcf0fa)};
const Ramp kSlime = {hex(0x1c2a12), hex(0x2c4216), hex(0x3f5e1a), hex(0x5a7e22),
                     hex(0x7ca030), hex(0xa4c448), hex(0xd0e27a)};
const Ramp kSand = {hex(0x5e4632), hex(0x7d6244), hex(0x9a7c56), hex(0xb4966a),
                    hex(0xc9ae80), hex(0xdcc698), hex(0xece0b8)};
