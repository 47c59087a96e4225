/*
 * Loads a picture on demand; only -1 triggers loading.
 */
#include "common/load_picture.h"

#include "platform/platform.h"

int LoadPictureIfMissing(int* picture, const char* file) {
    if (*picture == -1) {
        *picture = LoadImageFile(file, 0);
    }
    return *picture;
}
