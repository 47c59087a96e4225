/*
 * Tells new presses from held keys, provided the previous entries are refreshed between frames.
 */
#include "common/key_state.h"

KeyState keyState = {};

int IsEnterPressed() {
    return keyState.previousEnter == 0 && keyState.keys[KeyEnter] != 0;
}

int IsUpPressed() {
    return keyState.keys[KeyUp] == 1 && keyState.previousUp != 1;
}

int IsDownPressed() {
    return keyState.keys[KeyDown] == 1 && keyState.previousDown != 1;
}
