"""What each screen of the game looks like in a screenshot.

Every test compares the window with the built pictures the screen draws, in
places where nothing else is drawn over them, so a blank, black or wrong
screen cannot pass.
"""

from harness import check, reference

# Lanes by their y, as the game places the character and the items.
LANES = {"top": 70, "middle": 210, "bottom": 350}
MENU_Y = {"start": 260, "items": 300, "story": 340, "staff": 380}

_cache = {}


def picture(name):
    if name not in _cache:
        _cache[name] = reference(name)
    return _cache[name]


def matches(shot, name, x, y, w, h, tolerance=10.0):
    return shot.difference(picture(name), x, y, w, h) < tolerance


# --- title ------------------------------------------------------------------

def is_title(shot):
    # The lower left corner and the bottom strip hold nothing but the picture.
    return (matches(shot, "title_back.png", 0, 440, 640, 40)
            and matches(shot, "title_back.png", 0, 250, 130, 180))


def letter_shown(shot, index):
    """Whether logo letter 1-5 has come down (is drawn over its rest place)."""
    x = 20 + 118 * (index - 1)
    rest = [171, 132, 102, 132, 171][index - 1]
    return not matches(shot, "title_back.png", x + 10, rest + 10, 90, 40, 6.0)


def cursor_entry(shot):
    """The menu entry beside which the cursor stands, or None."""
    # Rows y+3 to y+22 are covered by the cursor at this entry and by no
    # other entry's cursor (the cursor is 60 px tall, the entries 40 apart).
    found = [name for name, y in MENU_Y.items()
             if not matches(shot, "title_back.png", 145, y + 3, 90, 20, 6.0)]
    return found[0] if len(found) == 1 else None


# --- play -------------------------------------------------------------------

def is_play(shot):
    # Below the bottom lane's items and right of the character only the
    # background shows.
    return matches(shot, "back.png", 160, 430, 480, 50, 12.0)


def pure_red(p):
    """The colour of READY: the default font is not smoothed, so its pixels
    are exact."""
    return p == (255, 0, 0)


def is_blue(p):
    return p[2] > 150 and p[0] < 90 and p[1] < 90


def extra_pixels(shot, x, y, w, h, colour):
    """Pixels of the colour in the rectangle beyond what the background has
    there: the texts drawn over it."""
    ours = shot.count_colour(x, y, w, h, colour)
    theirs = picture("back.png").count_colour(x, y, w, h, colour)
    return ours - theirs


def is_ready(shot):
    return is_play(shot) and extra_pixels(shot, 100, 0, 540, 260, pure_red) > 300


def is_playing(shot):
    """A frame of the game itself: the status line shows (the intro has none)."""
    return is_play(shot) and extra_pixels(shot, 200, 10, 180, 30, is_blue) > 40


def character_lane(shot):
    """The lane whose character box differs most from the background."""
    scores = {name: shot.difference(picture("back.png"), 10, y + 30, 110, 90)
              for name, y in LANES.items()}
    best = max(scores, key=scores.get)
    check(scores[best] > 15, f"no character seen: {scores}")
    return best


# --- information and result -------------------------------------------------

def is_info(shot, name):
    return matches(shot, name, 0, 0, 640, 480, 6.0)


def result_kind(shot):
    """'record', 'no-record' or None."""
    # The left half below the numbers holds only the picture.
    for kind, name in (("record", "HiScore_back.png"), ("no-record", "NoHiScore_back.png")):
        if matches(shot, name, 0, 200, 200, 280, 8.0):
            return kind
    return None


def answer(shot):
    """'yes' or 'no': the answer beside which the result cursor stands."""
    name = "HiScore_back.png" if result_kind(shot) == "record" else "NoHiScore_back.png"
    # Below the question, which reaches down to about y 340.
    yes = not matches(shot, name, 295, 345, 100, 40, 6.0)
    no = not matches(shot, name, 295, 415, 100, 40, 6.0)
    check(yes != no, "the result cursor is not beside exactly one answer")
    return "yes" if yes else "no"
