#!/usr/bin/env python3
"""Writes the mascot's twenty layer drawings (SVG, 512 units square) into svg/.

Every layer shares one canvas so the widget can stack them; the build renders each to a
transparent PNG of the same name. Run it again after changing a drawing:
    python3 assets/mascot/make_mascot.py
"""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "svg"

SKIN = "#8D5A34"
SKIN_SHADE = "#764828"
SKIN_LINE = "#5E3820"
SKIN_LIGHT = "#A46C43"
HAIR = "#231C24"
HAIR_LIGHT = "#3A3040"
SHIRT = "#2F6FED"
SHIRT_SHADE = "#2458C4"
SHIRT_LIGHT = "#5088F2"
INK = "#1B1420"
MOUTH = "#5A1E1A"
TONGUE = "#E2706A"
BLUSH = "#E86A5A"
GOLD = "#F5B83D"
GOLD_SHADE = "#D9952A"
CARD = "#FFFFFF"
CARD_EDGE = "#C9D3E8"
FRAME = "#1F2A44"

EYES = ((208, 236), (304, 236))
EYES_X = tuple(x for x, _ in EYES)


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512" width="512" height="512">\n'
            '<defs>\n'
            f'<radialGradient id="skin" cx="0.42" cy="0.38" r="0.7"><stop offset="0" stop-color="{SKIN_LIGHT}"/>'
            f'<stop offset="0.65" stop-color="{SKIN}"/><stop offset="1" stop-color="{SKIN_SHADE}"/></radialGradient>\n'
            f'<linearGradient id="shirt" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{SHIRT_LIGHT}"/>'
            f'<stop offset="1" stop-color="{SHIRT_SHADE}"/></linearGradient>\n'
            '<linearGradient id="shade" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#3C4A6B"/>'
            '<stop offset="0.5" stop-color="#0E1320"/><stop offset="1" stop-color="#1D2740"/></linearGradient>\n'
            '</defs>\n' + body + '\n</svg>\n')


def sleeve_arm(shoulder, elbow, hand, sleeve_len=0.32, width=46):
    """An arm from the shoulder through the elbow to the hand: a shirt sleeve, then skin."""
    (sx, sy), (ex, ey), (hx, hy) = shoulder, elbow, hand
    mx = sx + (ex - sx) * sleeve_len * 2
    my = sy + (ey - sy) * sleeve_len * 2
    return (f'<path d="M {sx} {sy} Q {ex} {ey} {hx} {hy}" fill="none" stroke="{SKIN_LINE}" '
            f'stroke-width="{width + 8}" stroke-linecap="round"/>\n'
            f'<path d="M {sx} {sy} Q {ex} {ey} {hx} {hy}" fill="none" stroke="{SKIN}" '
            f'stroke-width="{width}" stroke-linecap="round"/>\n'
            f'<path d="M {sx} {sy + 30} L {sx} {sy} L {mx:.1f} {my:.1f}" fill="none" stroke="{SHIRT}" '
            f'stroke-width="{width + 10}" stroke-linecap="round" stroke-linejoin="round"/>\n')


def fist(cx, cy, r=30, thumb_up=False, angle=0):
    parts = [f'<g transform="rotate({angle} {cx} {cy})">',
             f'<rect x="{cx - r}" y="{cy - r * 0.8:.1f}" width="{2 * r}" height="{1.6 * r:.1f}" rx="{r * 0.55:.1f}" '
             f'fill="{SKIN}" stroke="{SKIN_LINE}" stroke-width="5"/>']
    # finger creases
    for i in (1, 2, 3):
        x = cx - r + 2 * r * i / 4
        parts.append(f'<path d="M {x:.1f} {cy - r * 0.8 + 4:.1f} L {x:.1f} {cy - r * 0.15:.1f}" stroke="{SKIN_LINE}" '
                     f'stroke-width="4" stroke-linecap="round"/>')
    if thumb_up:
        parts.append(f'<rect x="{cx - r - 4:.1f}" y="{cy - r * 2.1:.1f}" width="{r * 0.75:.1f}" height="{r * 1.6:.1f}" '
                     f'rx="{r * 0.37:.1f}" fill="{SKIN}" stroke="{SKIN_LINE}" stroke-width="5"/>')
    else:
        parts.append(f'<path d="M {cx - r + 6} {cy + r * 0.1:.1f} Q {cx} {cy - r * 0.05:.1f} {cx + r * 0.4:.1f} '
                     f'{cy + r * 0.25:.1f}" fill="none" stroke="{SKIN_LINE}" stroke-width="5" stroke-linecap="round"/>')
    parts.append('</g>')
    return "\n".join(parts) + "\n"


def card(x, y, w, h, angle):
    cx, cy = x + w / 2, y + h / 2
    return (f'<g transform="rotate({angle} {cx} {cy})">\n'
            f'<rect x="{x + 5}" y="{y + 8}" width="{w}" height="{h}" rx="14" fill="#0B1530" opacity="0.18"/>\n'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="14" fill="{CARD}" stroke="{CARD_EDGE}" stroke-width="4"/>\n'
            f'<rect x="{x}" y="{y}" width="{w}" height="22" rx="11" fill="{SHIRT}"/>\n'
            f'<rect x="{x}" y="{y + 11}" width="{w}" height="11" fill="{SHIRT}"/>\n'
            f'<path d="M {x + 18} {y + 44} L {x + w - 22} {y + 44} M {x + 18} {y + 62} L {x + w * 0.62:.1f} {y + 62}" '
            f'stroke="#9AA6C2" stroke-width="7" stroke-linecap="round"/>\n'
            f'<circle cx="{x + w - 24}" cy="{y + h - 22}" r="10" fill="{GOLD}"/>\n'
            '</g>\n')


def star(cx, cy, r, colour=GOLD):
    k = r * 0.28
    return (f'<path d="M {cx} {cy - r} Q {cx + k} {cy - k} {cx + r} {cy} Q {cx + k} {cy + k} {cx} {cy + r} '
            f'Q {cx - k} {cy + k} {cx - r} {cy} Q {cx - k} {cy - k} {cx} {cy - r} Z" fill="{colour}"/>\n')


def brows(lift=0, tilt=0, width=8):
    out = []
    for i, (ex, ey) in enumerate(EYES):
        side = -1 if i == 0 else 1
        y = ey - 42 - lift
        inner, outer = ex - side * 18, ex + side * 20
        out.append(f'<path d="M {outer} {y + 4 - tilt} Q {ex} {y - 8} {inner} {y + 2 + tilt}" fill="none" '
                   f'stroke="{HAIR}" stroke-width="{width}" stroke-linecap="round"/>')
    return "\n".join(out) + "\n"


def open_eyes(ry=17, rx=13, highlight=5, extra=False):
    out = []
    for ex, ey in EYES:
        out.append(f'<ellipse cx="{ex}" cy="{ey}" rx="{rx}" ry="{ry}" fill="{INK}"/>')
        out.append(f'<circle cx="{ex + 4}" cy="{ey - ry * 0.38:.1f}" r="{highlight}" fill="#FFFFFF"/>')
        if extra:
            out.append(f'<circle cx="{ex - 4}" cy="{ey + ry * 0.35:.1f}" r="{highlight * 0.5:.1f}" fill="#FFFFFF"/>')
    return "\n".join(out) + "\n"


def arc_eyes(up):
    out = []
    for ex, ey in EYES:
        d = -14 if up else 8
        out.append(f'<path d="M {ex - 15} {ey + 2} Q {ex} {ey + d * 1.6:.1f} {ex + 15} {ey + 2}" fill="none" '
                   f'stroke="{INK}" stroke-width="7" stroke-linecap="round"/>')
    return "\n".join(out) + "\n"


def blush(strength=0.35):
    return "".join(f'<ellipse cx="{x}" cy="274" rx="22" ry="12" fill="{BLUSH}" opacity="{strength}"/>\n'
                   for x in (172, 340))


def smile(width=28, depth=22, y=286):
    return (f'<path d="M {256 - width} {y} Q 256 {y + depth} {256 + width} {y}" fill="none" stroke="{MOUTH}" '
            'stroke-width="8" stroke-linecap="round"/>\n')


def open_mouth(width=34, depth=40, y=282):
    return (f'<path d="M {256 - width} {y} Q 256 {y + depth * 1.9:.1f} {256 + width} {y} Z" fill="{MOUTH}" '
            f'stroke="{MOUTH}" stroke-width="4" stroke-linejoin="round"/>\n'
            f'<path d="M {256 - width * 0.45:.1f} {y + depth * 0.72:.1f} Q 256 {y + depth * 0.3:.1f} {256 + width * 0.45:.1f} '
            f'{y + depth * 0.72:.1f} Q 256 {y + depth * 1.0:.1f} {256 - width * 0.45:.1f} {y + depth * 0.72:.1f} Z" fill="{TONGUE}"/>\n'
            f'<path d="M {256 - width + 8} {y + 3} L {256 + width - 8} {y + 3}" stroke="#FFFFFF" stroke-width="7" '
            'stroke-linecap="round"/>\n')


LAYERS = {}

LAYERS["body"] = (
    f'<path d="M 226 300 L 286 300 L 290 384 L 222 384 Z" fill="{SKIN_SHADE}"/>\n'
    f'<path d="M 84 512 C 84 436 140 388 206 374 L 306 374 C 372 388 428 436 428 512 Z" fill="url(#shirt)"/>\n'
    f'<path d="M 206 374 Q 256 426 306 374" fill="{SKIN_SHADE}"/>\n'
    f'<path d="M 200 372 Q 256 436 312 372" fill="none" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round"/>\n'
    f'<path d="M 140 452 Q 150 480 146 512 M 372 452 Q 362 480 366 512" fill="none" stroke="{SHIRT_SHADE}" '
    'stroke-width="8" stroke-linecap="round"/>\n'
    + star(338, 446, 16) +
    f'<circle cx="338" cy="446" r="4" fill="{GOLD_SHADE}"/>\n')

LAYERS["head"] = (
    f'<circle cx="130" cy="240" r="26" fill="{SKIN}" stroke="{SKIN_LINE}" stroke-width="4"/>\n'
    f'<circle cx="382" cy="240" r="26" fill="{SKIN}" stroke="{SKIN_LINE}" stroke-width="4"/>\n'
    f'<path d="M 128 246 Q 134 232 144 238 M 384 246 Q 378 232 368 238" fill="none" stroke="{SKIN_LINE}" '
    'stroke-width="5" stroke-linecap="round"/>\n'
    f'<ellipse cx="256" cy="222" rx="126" ry="130" fill="url(#skin)" stroke="{SKIN_LINE}" stroke-width="5"/>\n'
    f'<path d="M 248 250 Q 256 262 264 250" fill="none" stroke="{SKIN_LINE}" stroke-width="6" stroke-linecap="round"/>\n')

LAYERS["hair"] = (
    f'<path d="M 132 214 C 124 128 182 80 256 80 C 330 80 388 128 380 214 C 370 178 350 156 322 150 '
    f'C 292 164 226 166 194 150 C 164 156 140 178 132 214 Z" fill="{HAIR}"/>\n'
    + "".join(f'<circle cx="{x}" cy="{y}" r="7" fill="{HAIR_LIGHT}"/>\n' for x, y in
              ((190, 112), (228, 98), (268, 96), (306, 106), (340, 126), (168, 138), (212, 130), (252, 122),
               (292, 128), (326, 146), (150, 168), (360, 170))))

LAYERS["face-calm"] = brows() + open_eyes() + blush(0.3) + smile()
LAYERS["face-blink"] = brows() + arc_eyes(up=False) + blush(0.3) + smile()
LAYERS["face-proud"] = brows(lift=8) + arc_eyes(up=True) + blush(0.4) + (
    f'<path d="M 222 282 Q 258 316 294 276" fill="none" stroke="{MOUTH}" stroke-width="9" stroke-linecap="round"/>\n')
LAYERS["face-oh"] = brows(lift=14) + open_eyes(ry=19, rx=16, highlight=6) + blush(0.2) + (
    f'<ellipse cx="256" cy="298" rx="15" ry="19" fill="{MOUTH}"/>\n'
    f'<ellipse cx="256" cy="306" rx="9" ry="7" fill="{TONGUE}"/>\n')
LAYERS["face-happy"] = brows(lift=4) + open_eyes() + blush(0.4) + open_mouth()
LAYERS["face-excited"] = brows(lift=12) + open_eyes(ry=20, rx=16, highlight=6, extra=True) + blush(0.5) + open_mouth(
    width=40, depth=46)
LAYERS["face-soft"] = brows(lift=2, tilt=-8) + (
    "".join(f'<ellipse cx="{ex}" cy="{ey + 3}" rx="13" ry="14" fill="{INK}"/>\n'
            f'<circle cx="{ex + 4}" cy="{ey - 2}" r="4.5" fill="#FFFFFF"/>\n'
            f'<path d="M {ex - 17} {ey - 7} Q {ex} {ey - 14} {ex + 17} {ey - 7}" fill="none" stroke="{SKIN_LINE}" '
            'stroke-width="5" stroke-linecap="round"/>\n' for ex, ey in EYES)) + blush(0.55) + smile(width=20, depth=12, y=290)

LAYERS["glasses-up"] = (
    f'<path d="M 150 150 Q 160 118 178 112 M 362 150 Q 352 118 334 112" fill="none" stroke="{FRAME}" '
    'stroke-width="8" stroke-linecap="round"/>\n'
    + "".join(f'<circle cx="{x}" cy="114" r="32" fill="#BFD6FF" fill-opacity="0.45" stroke="{FRAME}" stroke-width="9"/>\n'
              f'<path d="M {x - 16} 100 Q {x - 8} 92 {x + 2} 92" fill="none" stroke="#FFFFFF" stroke-width="6" '
              'stroke-linecap="round" opacity="0.85"/>\n' for x in (210, 302))
    + f'<path d="M 242 110 Q 256 98 270 110" fill="none" stroke="{FRAME}" stroke-width="8" stroke-linecap="round"/>\n')

LAYERS["sunglasses"] = (
    f'<path d="M 136 226 L 170 222 M 376 226 L 342 222" stroke="{FRAME}" stroke-width="9" stroke-linecap="round"/>\n'
    + "".join(f'<path d="M {x - 42} 214 L {x + 42} 214 Q {x + 44} 262 {x} 264 Q {x - 44} 262 {x - 42} 214 Z" '
              f'fill="url(#shade)" stroke="{FRAME}" stroke-width="8" stroke-linejoin="round"/>\n'
              f'<path d="M {x - 26} 226 L {x - 8} 226" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" '
              'opacity="0.55"/>\n' for x in EYES_X))
LAYERS["sunglasses"] += f'<path d="M 250 216 Q 256 210 262 216" fill="none" stroke="{FRAME}" stroke-width="9"/>\n'

LAYERS["sparkle"] = star(106, 122, 30) + star(414, 96, 24) + star(440, 300, 18) + star(78, 326, 14) + (
    f'<circle cx="150" cy="70" r="6" fill="{GOLD}"/>\n<circle cx="372" cy="44" r="5" fill="{GOLD}"/>\n'
    f'<circle cx="460" cy="206" r="6" fill="{GOLD}"/>\n')

LAYERS["serve"] = (sleeve_arm((398, 430), (452, 420), (420, 356)) + card(336, 244, 132, 96, -8)
                   + f'<ellipse cx="404" cy="344" rx="30" ry="24" fill="{SKIN}" stroke="{SKIN_LINE}" stroke-width="5"/>\n'
                   f'<rect x="368" y="318" width="40" height="18" rx="9" fill="{SKIN}" stroke="{SKIN_LINE}" stroke-width="5" '
                   'transform="rotate(-14 388 327)"/>\n')
LAYERS["thumb"] = sleeve_arm((396, 432), (452, 430), (410, 372)) + fist(406, 352, thumb_up=True)
LAYERS["point"] = (sleeve_arm((398, 432), (466, 420), (430, 330))
                   + f'<rect x="428" y="250" width="20" height="64" rx="10" fill="{SKIN}" stroke="{SKIN_LINE}" '
                   'stroke-width="5" transform="rotate(28 438 290)"/>\n' + fist(424, 318, r=27, angle=-10))
LAYERS["fist"] = sleeve_arm((396, 432), (470, 400), (414, 300)) + fist(414, 286, r=32)
LAYERS["cheer"] = (sleeve_arm((150, 420), (70, 320), (92, 170)) + sleeve_arm((362, 420), (442, 320), (420, 170))
                   + "".join(f'<ellipse cx="{x}" cy="156" rx="30" ry="34" fill="{SKIN}" stroke="{SKIN_LINE}" stroke-width="5"/>\n'
                             + "".join(f'<rect x="{x + dx - 7}" y="104" width="14" height="40" rx="7" fill="{SKIN}" '
                                       f'stroke="{SKIN_LINE}" stroke-width="4" transform="rotate({dx * 0.8} {x + dx} 140)"/>\n'
                                       for dx in (-20, -7, 7, 20))
                             for x in (92, 420)))
LAYERS["chest"] = (sleeve_arm((150, 436), (168, 500), (236, 452), width=44)
                   + f'<ellipse cx="246" cy="446" rx="36" ry="26" fill="{SKIN}" stroke="{SKIN_LINE}" stroke-width="5" '
                   'transform="rotate(-18 246 446)"/>\n'
                   + "".join(f'<path d="M {x} {y} L {x + 26} {y - 8}" stroke="{SKIN_LINE}" stroke-width="4" '
                             'stroke-linecap="round"/>\n' for x, y in ((238, 440), (240, 452))))
LAYERS["lowered"] = (sleeve_arm((398, 440), (430, 480), (372, 470)) + card(300, 404, 124, 90, 12)
                     + f'<ellipse cx="370" cy="470" rx="28" ry="22" fill="{SKIN}" stroke="{SKIN_LINE}" stroke-width="5"/>\n')

ORDER = ["body", "head", "hair", "face-calm", "face-blink", "face-proud", "face-oh", "face-happy", "face-excited",
         "face-soft", "glasses-up", "sunglasses", "sparkle", "serve", "thumb", "point", "fist", "cheer", "chest",
         "lowered"]


def main():
    OUT.mkdir(exist_ok=True)
    assert sorted(ORDER) == sorted(LAYERS), "every layer is drawn once"
    for name in ORDER:
        (OUT / f"{name}.svg").write_text(svg(LAYERS[name]))
    names = "".join(f"  {name}\n" for name in ORDER)
    (HERE / "mascot_layers.cmake").write_text(
        "# Written by make_mascot.py: the mascot's layers (svg/<name>.svg).\n"
        f"set(QM_MASCOT_LAYERS\n{names})\n")


if __name__ == "__main__":
    main()
