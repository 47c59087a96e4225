// The keyboard as the game sees it: one snapshot a frame, and the rules that
// tell a new press of Enter, Up or Down from a key that is merely held.
#ifndef NIKU_COMMON_KEY_STATE_H
#define NIKU_COMMON_KEY_STATE_H

#include "platform/platform.h"

struct KeyState {
    unsigned char keys[KeyCount];  // 1 where the key was held at the last ReadKeyboardState, else 0
    unsigned char previousEnter;   // the Enter entry of keys as it stood when last copied
    unsigned char previousUp;      // the Up entry, likewise
    unsigned char previousDown;    // the Down entry, likewise
};

// The program-wide snapshot: all zero at start, never reset.
extern KeyState keyState;

// Enter press: previous Enter 0 and the Enter entry set.
int IsEnterPressed();
// Up press: the Up entry 1 and previous Up not 1.
int IsUpPressed();
// Down press: the Down entry 1 and previous Down not 1.
int IsDownPressed();

#endif
