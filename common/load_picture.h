// Pictures that a screen loads when it first needs them.
#ifndef NIKU_COMMON_LOAD_PICTURE_H
#define NIKU_COMMON_LOAD_PICTURE_H

// Loads the file into *picture when it holds no picture yet (-1: never
// loaded, or the last load failed) and returns the handle. A picture that
// loaded is kept for the whole run; a failed one is tried again next time.
int LoadPictureIfMissing(int* picture, const char* file);

#endif
