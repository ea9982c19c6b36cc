#!/usr/bin/env python3
"""Writes the built face's part layers (SVG, 256 units square) into svg/parts/.

Layers drawn with a tint (top, hair, face, covering headwear) are drawn in white and light
greys, so that multiplying by the tint gives the colour with its shading. Every layer shares
one canvas, so the avatar can stack them. Run it again after changing a drawing:
    python3 assets/avatar/make_avatar_parts.py
"""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "svg" / "parts"

LINE = "#3A2318"
LINE_SOFT = "rgba(58,35,24,0.35)"
SHADE = "#D6D6D6"
SHADE_DEEP = "#BDBDBD"
BROW = "#2A1A14"
MOUTH = "#5A1E1A"
TONGUE = "#E2706A"
BLUSH = "#E86A5A"
GOLD = "#F2B33D"
NAVY = "#1E2A4A"
WHITE = "#FFFFFF"

EYE_L, EYE_R, EYE_Y = 108, 148, 118

# Head outline per face shape, and where its ears sit.
FACE_PATHS = {
    "round": "M 128 56 C 160 56 184 82 184 116 C 184 150 160 174 128 174 C 96 174 72 150 72 116 C 72 82 96 56 128 56 Z",
    "oval": "M 128 50 C 157 50 178 78 178 114 C 178 152 156 178 128 178 C 100 178 78 152 78 114 C 78 78 99 50 128 50 Z",
    "square": "M 104 54 L 152 54 C 170 54 182 66 182 84 L 182 140 C 182 160 166 174 146 174 L 110 174 C 90 174 74 160 "
              "74 140 L 74 84 C 74 66 86 54 104 54 Z",
    "heart": "M 128 178 C 104 172 78 150 73 114 C 70 78 96 54 128 54 C 160 54 186 78 183 114 C 178 150 152 172 128 178 Z",
}
EARS = {"round": (72, 184), "oval": (78, 178), "square": (74, 182), "heart": (74, 182)}
TORSO = "M 34 256 C 34 214 70 192 106 186 L 150 186 C 186 192 222 214 222 256 Z"


def svg(body):
    # The drawing is framed a little closer than its 256-unit grid, so the face fills the disc.
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="14 12 228 228" width="256" height="256">\n'
            + body + '\n</svg>\n')


def _torso_half_width(y):
    """Half the torso's width at height y (the torso is symmetric about x = 128)."""
    best = None
    for i in range(401):
        t = i / 400
        p0, p1, p2, p3 = (34, 256), (34, 214), (70, 192), (106, 186)
        by = (1 - t) ** 3 * p0[1] + 3 * (1 - t) ** 2 * t * p1[1] + 3 * (1 - t) * t * t * p2[1] + t ** 3 * p3[1]
        bx = (1 - t) ** 3 * p0[0] + 3 * (1 - t) ** 2 * t * p1[0] + 3 * (1 - t) * t * t * p2[0] + t ** 3 * p3[0]
        if best is None or abs(by - y) < abs(best[1] - y):
            best = (bx, by)
    return 128 - best[0] if y >= 186 else 0


def torso_band(y0, y1, x0=None, x1=None):
    """The part of the torso between heights y0 and y1 (optionally only between x0 and x1), as a polygon."""
    ys = [y0 + (y1 - y0) * k / 6 for k in range(7)]
    left = [(max(128 - _torso_half_width(y), x0 if x0 is not None else -1e9), y) for y in ys]
    right = [(min(128 + _torso_half_width(y), x1 if x1 is not None else 1e9), y) for y in reversed(ys)]
    pts = left + right
    return "M " + " L ".join(f"{x:.1f} {y:.1f}" for x, y in pts) + " Z"


L = {}

# --- top ------------------------------------------------------------------------------------
L["top/top"] = (f'<path d="{TORSO}" fill="{WHITE}"/>\n'
                f'<path d="M 34 256 C 34 226 50 206 72 196 C 62 214 58 236 60 256 Z" fill="{SHADE}"/>\n'
                f'<path d="M 222 256 C 222 226 206 206 184 196 C 194 214 198 236 196 256 Z" fill="{SHADE}"/>\n')
L["top/top-line"] = (f'<path d="{TORSO}" fill="none" stroke="{LINE_SOFT}" stroke-width="2.5"/>\n'
                     f'<path d="M 70 226 Q 74 240 72 256 M 186 226 Q 182 240 184 256" fill="none" stroke="{LINE_SOFT}" '
                     'stroke-width="2.5" stroke-linecap="round"/>\n')

# --- outfits --------------------------------------------------------------------------------
L["outfit/stripes"] = "".join(f'<path d="{torso_band(y, min(y + 9, 256))}" fill="#FFFFFF" fill-opacity="0.55"/>\n'
                             for y in range(200, 256, 20))
L["outfit/captain-jacket"] = ((
    f'<path d="{TORSO}" fill="{NAVY}"/>\n'
    '<path d="M 106 186 L 128 230 L 150 186 Z" fill="#FFFFFF"/>\n'
    f'<path d="M 104 188 L 126 240 L 112 256 M 152 188 L 130 240 L 144 256" fill="none" stroke="#2E3D66" stroke-width="5"/>\n'
    + "".join(f'<circle cx="{x}" cy="{y}" r="4" fill="{GOLD}"/>\n' for x in (116, 140) for y in (232, 248))
    + f'<rect x="44" y="200" width="36" height="9" rx="4" fill="{GOLD}" transform="rotate(-24 62 204)"/>\n'
    f'<rect x="176" y="200" width="36" height="9" rx="4" fill="{GOLD}" transform="rotate(24 194 204)"/>\n'))
L["outfit/jersey"] = ((
    f'<path d="{torso_band(188, 256, x1=76)}" fill="#FFFFFF" fill-opacity="0.75"/>\n'
    f'<path d="{torso_band(188, 256, x0=180)}" fill="#FFFFFF" fill-opacity="0.75"/>\n'
    '<path d="M 104 186 L 128 214 L 152 186" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linejoin="round"/>\n'
    '<path d="M 118 226 L 140 226 L 126 254" fill="none" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" '
    'stroke-linejoin="round"/>\n'))
L["outfit/chef-whites"] = ((
    f'<path d="{TORSO}" fill="#F7F7F4"/>\n'
    '<path d="M 106 186 Q 128 200 150 186 L 150 196 Q 128 210 106 196 Z" fill="#E2E2DC"/>\n'
    '<path d="M 150 200 L 110 256" stroke="#D9D9D2" stroke-width="3"/>\n'
    + "".join(f'<circle cx="{x}" cy="{y}" r="3.5" fill="#8A8A80"/>\n' for x in (114, 142) for y in (218, 238))
    + f'<path d="{TORSO}" fill="none" stroke="{LINE_SOFT}" stroke-width="2.5"/>\n'))
L["outfit/gown"] = ((
    f'<path d="{TORSO}" fill="#1C1C24"/>\n'
    f'<path d="M 100 188 L 116 256 L 92 256 L 84 196 Z M 156 188 L 140 256 L 164 256 L 172 196 Z" fill="{GOLD}"/>\n'
    '<path d="M 104 186 Q 128 206 152 186" fill="none" stroke="#2E2E3A" stroke-width="6"/>\n'))
L["prop/lab-coat"] = ((
    '<path d="M 34 256 C 34 214 70 192 104 186 L 116 256 Z M 222 256 C 222 214 186 192 152 186 L 140 256 Z" fill="#FAFBFC"/>\n'
    '<path d="M 104 186 L 94 214 L 112 222 M 152 186 L 162 214 L 144 222" fill="none" stroke="#C9D0DA" stroke-width="3" '
    'stroke-linejoin="round"/>\n'
    '<rect x="160" y="226" width="20" height="4" rx="2" fill="#2F6FED"/>\n'
    '<path d="M 104 186 L 116 256 M 152 186 L 140 256" stroke="#C9D0DA" stroke-width="2.5"/>\n'))

# --- faces ----------------------------------------------------------------------------------
for shape, path in FACE_PATHS.items():
    lx, rx = EARS[shape]
    neck = f'<path d="M 110 150 L 110 188 Q 128 204 146 188 L 146 150 Z" fill="{SHADE}"/>\n'
    ears = "".join(f'<ellipse cx="{x}" cy="120" rx="10" ry="13" fill="{WHITE}"/>\n'
                   f'<ellipse cx="{x}" cy="120" rx="5" ry="7" fill="{SHADE}"/>\n' for x in (lx, rx))
    L[f"face/{shape}"] = neck + ears + f'<path d="{path}" fill="{WHITE}"/>\n'
    L[f"face/{shape}-line"] = (
        "".join(f'<ellipse cx="{x}" cy="120" rx="10" ry="13" fill="none" stroke="{LINE_SOFT}" stroke-width="2"/>\n'
                for x in (lx, rx))
        + f'<path d="{path}" fill="none" stroke="{LINE_SOFT}" stroke-width="2.5"/>\n'
        f'<path d="M 124 136 Q 128 142 133 136" fill="none" stroke="{LINE_SOFT}" stroke-width="2.5" stroke-linecap="round"/>\n'
        f'<path d="M 112 192 Q 128 204 144 192" fill="none" stroke="{LINE_SOFT}" stroke-width="2"/>\n')

# --- eyes -----------------------------------------------------------------------------------
IRIS = "#3B2619"


def eye_pair(one):
    return "".join(one(x) for x in (EYE_L, EYE_R))


L["eyes/round"] = eye_pair(lambda x: f'<circle cx="{x}" cy="{EYE_Y}" r="8" fill="#FFFFFF"/>\n'
                           f'<circle cx="{x}" cy="{EYE_Y + 1}" r="5.5" fill="{IRIS}"/>\n'
                           f'<circle cx="{x + 2}" cy="{EYE_Y - 1.5}" r="1.8" fill="#FFFFFF"/>\n')
L["eyes/almond"] = eye_pair(lambda x: f'<path d="M {x - 10} {EYE_Y} Q {x} {EYE_Y - 9} {x + 10} {EYE_Y - 1} Q {x} {EYE_Y + 7} '
                            f'{x - 10} {EYE_Y} Z" fill="#FFFFFF"/>\n'
                            f'<circle cx="{x}" cy="{EYE_Y - 0.5}" r="4.8" fill="{IRIS}"/>\n'
                            f'<circle cx="{x + 1.6}" cy="{EYE_Y - 2}" r="1.6" fill="#FFFFFF"/>\n'
                            f'<path d="M {x - 10} {EYE_Y} Q {x} {EYE_Y - 9} {x + 10} {EYE_Y - 1}" fill="none" stroke="{BROW}" '
                            'stroke-width="2" stroke-linecap="round"/>\n')
L["eyes/wide"] = eye_pair(lambda x: f'<ellipse cx="{x}" cy="{EYE_Y}" rx="10" ry="11" fill="#FFFFFF"/>\n'
                          f'<circle cx="{x}" cy="{EYE_Y + 1}" r="6.5" fill="{IRIS}"/>\n'
                          f'<circle cx="{x + 2.4}" cy="{EYE_Y - 2}" r="2.2" fill="#FFFFFF"/>\n'
                          f'<circle cx="{x - 2}" cy="{EYE_Y + 3}" r="1" fill="#FFFFFF"/>\n')
L["eyes/narrow"] = eye_pair(lambda x: f'<ellipse cx="{x}" cy="{EYE_Y}" rx="9" ry="4.5" fill="#FFFFFF"/>\n'
                            f'<ellipse cx="{x}" cy="{EYE_Y}" rx="4.5" ry="4" fill="{IRIS}"/>\n'
                            f'<path d="M {x - 10} {EYE_Y - 2} Q {x} {EYE_Y - 7} {x + 10} {EYE_Y - 2}" fill="none" '
                            f'stroke="{BROW}" stroke-width="2" stroke-linecap="round"/>\n')


# --- moods ----------------------------------------------------------------------------------
def brows(lift=0, tilt=0, left_lift=None):
    out = []
    for i, x in enumerate((EYE_L, EYE_R)):
        side = -1 if i == 0 else 1
        extra = (left_lift if (left_lift is not None and i == 0) else 0)
        y = EYE_Y - 17 - lift - extra
        out.append(f'<path d="M {x + side * 11} {y + 2 - tilt} Q {x} {y - 4} {x - side * 10} {y + 1 + tilt}" fill="none" '
                   f'stroke="{BROW}" stroke-width="3.5" stroke-linecap="round"/>\n')
    return "".join(out)


def blush(alpha=0.3):
    return "".join(f'<ellipse cx="{x}" cy="138" rx="9" ry="5" fill="{BLUSH}" fill-opacity="{alpha}"/>\n' for x in (96, 160))


def curve(x1, y1, cx, cy, x2, y2, width=3.5, colour=MOUTH):
    return (f'<path d="M {x1} {y1} Q {cx} {cy} {x2} {y2}" fill="none" stroke="{colour}" stroke-width="{width}" '
            'stroke-linecap="round"/>\n')


def open_mouth(w=12, d=16, y=148):
    return (f'<path d="M {128 - w} {y} Q 128 {y + d * 1.8:.1f} {128 + w} {y} Z" fill="{MOUTH}" stroke="{MOUTH}" '
            'stroke-width="2" stroke-linejoin="round"/>\n'
            f'<path d="M {128 - w * 0.5:.1f} {y + d * 0.7:.1f} Q 128 {y + d * 0.3:.1f} {128 + w * 0.5:.1f} {y + d * 0.7:.1f} '
            f'Q 128 {y + d * 0.95:.1f} {128 - w * 0.5:.1f} {y + d * 0.7:.1f} Z" fill="{TONGUE}"/>\n'
            f'<path d="M {128 - w + 3} {y + 1.5} L {128 + w - 3} {y + 1.5}" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round"/>\n')


L["mood/happy"] = brows() + blush() + curve(114, 148, 128, 162, 142, 148)
L["mood/calm"] = brows() + blush(0.2) + curve(118, 150, 128, 156, 138, 150)
L["mood/focused"] = brows(lift=-3, tilt=-3) + curve(119, 152, 128, 153, 137, 152)
L["mood/sleepy"] = (brows(lift=-1) + "".join(
    f'<path d="M {x - 10} {EYE_Y - 3} Q {x} {EYE_Y + 3} {x + 10} {EYE_Y - 3} L {x + 10} {EYE_Y - 9} Q {x} {EYE_Y - 13} '
    f'{x - 10} {EYE_Y - 9} Z" fill="{BROW}" fill-opacity="0.55"/>\n' for x in (EYE_L, EYE_R))
    + f'<ellipse cx="128" cy="153" rx="4" ry="3.5" fill="{MOUTH}"/>\n'
    f'<path d="M 170 70 L 180 70 L 170 80 L 180 80 M 184 56 L 191 56 L 184 63 L 191 63" fill="none" stroke="#5A6FA8" '
    'stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"/>\n')
L["mood/proud"] = brows(lift=3) + blush(0.3) + curve(114, 150, 130, 162, 144, 146, 4)
L["mood/confused"] = brows(left_lift=5, tilt=2) + (
    f'<path d="M 116 152 Q 122 147 128 152 Q 134 157 140 152" fill="none" stroke="{MOUTH}" stroke-width="3.5" '
    'stroke-linecap="round"/>\n')
L["mood/excited"] = brows(lift=4) + blush(0.4) + open_mouth()
L["mood/determined"] = brows(lift=-2, tilt=-5) + curve(116, 152, 128, 149, 140, 152, 4)
L["mood/cheeky"] = brows(left_lift=3) + blush(0.35) + curve(114, 146, 126, 160, 142, 148) + (
    f'<path d="M 130 152 Q 136 166 142 152 Z" fill="{TONGUE}" stroke="{MOUTH}" stroke-width="2"/>\n')
L["mood/shy"] = brows(lift=1, tilt=-3) + blush(0.6) + curve(121, 151, 128, 155, 135, 151, 3)

# --- glasses --------------------------------------------------------------------------------
FR = "#1F2A44"
L["glasses/round"] = ("".join(f'<circle cx="{x}" cy="{EYE_Y}" r="13" fill="#BFD6FF" fill-opacity="0.25" stroke="{FR}" '
                              'stroke-width="3"/>\n' for x in (EYE_L, EYE_R))
                      + f'<path d="M 121 117 Q 128 112 135 117 M 95 116 L 76 112 M 161 116 L 180 112" fill="none" '
                      f'stroke="{FR}" stroke-width="3" stroke-linecap="round"/>\n')
L["glasses/square"] = ("".join(f'<rect x="{x - 14}" y="{EYE_Y - 11}" width="28" height="22" rx="5" fill="#BFD6FF" '
                               f'fill-opacity="0.25" stroke="{FR}" stroke-width="3"/>\n' for x in (EYE_L, EYE_R))
                       + f'<path d="M 122 116 L 134 116 M 94 114 L 76 111 M 162 114 L 180 111" fill="none" stroke="{FR}" '
                       'stroke-width="3" stroke-linecap="round"/>\n')
L["glasses/half-rim"] = ("".join(f'<path d="M {x - 14} {EYE_Y - 3} L {x + 14} {EYE_Y - 3}" stroke="#6B4A2A" '
                                 'stroke-width="4" stroke-linecap="round"/>\n'
                                 f'<path d="M {x - 14} {EYE_Y - 3} Q {x - 13} {EYE_Y + 11} {x} {EYE_Y + 11} Q {x + 13} '
                                 f'{EYE_Y + 11} {x + 14} {EYE_Y - 3}" fill="none" stroke="#6B4A2A" stroke-width="1.5"/>\n'
                                 for x in (EYE_L, EYE_R))
                         + '<path d="M 122 115 L 134 115 M 94 115 L 76 112 M 162 115 L 180 112" fill="none" '
                         'stroke="#6B4A2A" stroke-width="3" stroke-linecap="round"/>\n')
L["glasses/eyepatch"] = (f'<path d="M 76 96 L 178 138" stroke="#111111" stroke-width="3"/>\n'
                         f'<ellipse cx="{EYE_R}" cy="{EYE_Y + 1}" rx="14" ry="12" fill="#16161C"/>\n'
                         f'<path d="M {EYE_R - 8} {EYE_Y - 5} Q {EYE_R} {EYE_Y - 9} {EYE_R + 8} {EYE_Y - 5}" fill="none" '
                         'stroke="#3A3A48" stroke-width="2" stroke-linecap="round"/>\n')
L["glasses/sunglasses"] = ("".join(f'<path d="M {x - 16} {EYE_Y - 9} L {x + 16} {EYE_Y - 9} Q {x + 16} {EYE_Y + 11} {x} '
                                   f'{EYE_Y + 11} Q {x - 16} {EYE_Y + 11} {x - 16} {EYE_Y - 9} Z" fill="#121826" '
                                   f'stroke="{FR}" stroke-width="2.5"/>\n'
                                   f'<path d="M {x - 9} {EYE_Y - 4} L {x - 2} {EYE_Y - 4}" stroke="#FFFFFF" '
                                   'stroke-opacity="0.5" stroke-width="3" stroke-linecap="round"/>\n' for x in (EYE_L, EYE_R))
                           + f'<path d="M 124 111 L 132 111 M 92 111 L 76 110 M 164 111 L 180 110" fill="none" '
                           f'stroke="{FR}" stroke-width="3.5" stroke-linecap="round"/>\n')

# --- hair -----------------------------------------------------------------------------------
CAP = "M 70 112 C 68 70 94 46 128 46 C 162 46 188 70 186 112 C 178 92 164 82 146 80 C 132 86 112 86 102 80 C 88 84 76 94 70 112 Z"
CAP_LOW = "M 74 104 C 74 70 98 52 128 52 C 158 52 182 70 182 104 C 172 86 154 78 128 78 C 102 78 84 86 74 104 Z"
HI = "rgba(255,255,255,0.22)"
DK = "rgba(0,0,0,0.22)"


def dots(points, r=2.5, colour=HI):
    return "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{colour}"/>\n' for x, y in points)


HAIR = {}
HAIR["afro"] = (f'<circle cx="128" cy="94" r="76" fill="{WHITE}"/>\n<circle cx="128" cy="94" r="76" fill="{SHADE}" '
                'fill-opacity="0.5" transform="translate(0 6)"/>\n<circle cx="128" cy="88" r="72" fill="#FFFFFF"/>\n',
                f'<path d="M 70 112 C 64 70 92 40 128 40 C 164 40 192 70 186 112 C 174 90 154 80 128 80 C 102 80 82 90 70 112 Z" '
                f'fill="{WHITE}"/>\n',
                dots([(96, 40), (128, 30), (160, 40), (82, 64), (176, 64), (70, 92), (188, 92), (112, 52), (146, 54),
                      (100, 70), (156, 70), (128, 62)], 3) + dots([(110, 36), (144, 34), (74, 78), (182, 78)], 2.5, DK))
HAIR["afro-puffs"] = ("".join(f'<circle cx="{x}" cy="58" r="30" fill="{WHITE}"/>\n<circle cx="{x}" cy="62" r="26" '
                              f'fill="{SHADE}" fill-opacity="0.4"/>\n' for x in (70, 186)),
                      f'<path d="{CAP_LOW}" fill="{WHITE}"/>\n',
                      '<path d="M 128 54 L 128 78" stroke="rgba(0,0,0,0.25)" stroke-width="2"/>\n'
                      + "".join(f'<path d="M {x - 12} 80 Q {x} 86 {x + 12} 80" fill="none" stroke="#E94F7A" stroke-width="5" '
                                'stroke-linecap="round"/>\n' for x in (84, 172))
                      + dots([(60, 48), (74, 40), (82, 58), (176, 48), (190, 40), (196, 62)], 2.5))
HAIR["braids"] = ("".join(f'<path d="M {x} 100 L {x} 222" stroke="{WHITE}" stroke-width="14" stroke-linecap="round"/>\n'
                          for x in (64, 78, 178, 192)),
                  f'<path d="{CAP}" fill="{WHITE}"/>\n',
                  "".join(f'<path d="M {x - 6} {y} L {x} {y + 6} L {x + 6} {y}" fill="none" stroke="{DK}" stroke-width="2"/>\n'
                          for x in (64, 78, 178, 192) for y in range(140, 220, 12))
                  + '<path d="M 128 48 L 128 82" stroke="rgba(0,0,0,0.3)" stroke-width="2"/>\n'
                  + "".join(f'<path d="M {x} 54 Q {x + (6 if x > 128 else -6)} 70 {x + (14 if x > 128 else -14)} 84" fill="none" '
                            f'stroke="{HI}" stroke-width="2"/>\n' for x in (112, 144)))
HAIR["cornrows"] = ("",
                    f'<path d="{CAP_LOW}" fill="{WHITE}"/>\n',
                    "".join(f'<path d="M {x} 84 Q {x + (x - 128) * 0.2:.1f} 64 {128 + (x - 128) * 0.5:.1f} 52" fill="none" '
                            f'stroke="{DK}" stroke-width="2"/>\n' for x in (84, 100, 116, 140, 156, 172))
                    + "".join(f'<path d="M {x} 80 Q {x + (x - 128) * 0.2:.1f} 62 {128 + (x - 128) * 0.45:.1f} 54" fill="none" '
                              f'stroke="{HI}" stroke-width="2" stroke-dasharray="3 3"/>\n' for x in (92, 108, 124, 132, 148, 164)))
HAIR["locs"] = ("".join(f'<path d="M {x} 90 Q {x + (4 if i % 2 else -4)} 150 {x} {196 + (i % 3) * 6}" fill="none" '
                        f'stroke="{WHITE}" stroke-width="11" stroke-linecap="round"/>\n'
                        for i, x in enumerate((62, 74, 86, 170, 182, 194))),
                f'<path d="{CAP}" fill="{WHITE}"/>\n'
                + "".join(f'<path d="M {x} 76 L {x + d} 100" stroke="{WHITE}" stroke-width="10" stroke-linecap="round"/>\n'
                          for x, d in ((96, -6), (160, 6))),
                "".join(f'<path d="M {x - 4} {y} L {x + 4} {y + 3}" stroke="{DK}" stroke-width="2"/>\n'
                        for x in (62, 74, 86, 170, 182, 194) for y in range(110, 200, 14))
                + dots([(100, 60), (128, 54), (156, 60), (88, 78), (168, 78)], 2.5))
HAIR["twists"] = ("".join(f'<path d="M {x} 86 L {x + (x - 128) * 0.12:.1f} 158" stroke="{WHITE}" stroke-width="12" '
                          'stroke-linecap="round"/>\n' for x in (66, 80, 176, 190)),
                  f'<path d="{CAP}" fill="{WHITE}"/>\n'
                  + "".join(f'<circle cx="{x}" cy="{y}" r="9" fill="{WHITE}"/>\n'
                            for x, y in ((88, 52), (108, 42), (128, 38), (148, 42), (168, 52))),
                  "".join(f'<path d="M {x - 5} {y} Q {x} {y + 4} {x + 5} {y}" fill="none" stroke="{DK}" stroke-width="2"/>\n'
                          for x in (66, 80, 176, 190) for y in range(100, 156, 10))
                  + dots([(88, 50), (108, 40), (128, 36), (148, 40), (168, 50)], 2.5))
HAIR["low-cut"] = ("",
                   '<path d="M 74 104 C 74 70 98 54 128 54 C 158 54 182 70 182 104 C 174 90 156 82 128 82 C 100 82 82 90 74 104 Z" '
                   f'fill="{WHITE}"/>\n',
                   dots([(x, y) for y in (62, 72) for x in range(92, 168, 10)], 1.2, HI))
HAIR["fade"] = ("",
                '<defs><linearGradient id="fade" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF"/>'
                '<stop offset="0.7" stop-color="#FFFFFF"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/>'
                '</linearGradient></defs>\n'
                '<path d="M 74 116 C 70 66 96 38 128 38 C 160 38 186 66 182 116 C 176 96 170 86 160 80 C 140 76 116 76 96 80 '
                'C 86 86 80 96 74 116 Z" fill="url(#fade)"/>\n',
                dots([(x, y) for y in (48, 58) for x in range(100, 160, 10)], 1.8, HI)
                + '<path d="M 96 80 C 116 76 140 76 160 80" fill="none" stroke="rgba(0,0,0,0.2)" stroke-width="2"/>\n')
HAIR["threading"] = ("".join(f'<path d="M {x} 70 L {tx} {ty}" stroke="{WHITE}" stroke-width="10" stroke-linecap="round"/>\n'
                             for x, tx, ty in ((100, 78, 22), (128, 128, 12), (156, 178, 22), (86, 56, 48), (170, 200, 48))),
                     f'<path d="{CAP_LOW}" fill="{WHITE}"/>\n',
                     "".join(f'<path d="M {x + (tx - x) * k:.1f} {70 + (ty - 70) * k:.1f} l 6 -2" stroke="#2B2B2B" '
                             'stroke-width="2.5" stroke-linecap="round"/>\n'
                             for x, tx, ty in ((100, 78, 22), (128, 128, 12), (156, 178, 22), (86, 56, 48), (170, 200, 48))
                             for k in (0.35, 0.55, 0.75)))
HAIR["bun"] = (f'<circle cx="128" cy="38" r="24" fill="{WHITE}"/>\n<circle cx="128" cy="42" r="20" fill="{SHADE}" fill-opacity="0.4"/>\n',
               '<path d="M 72 108 C 70 68 96 50 128 50 C 160 50 186 68 184 108 C 176 84 156 74 128 74 C 100 74 80 84 72 108 Z" '
               f'fill="{WHITE}"/>\n',
               '<path d="M 110 56 Q 128 50 146 56" fill="none" stroke="rgba(0,0,0,0.25)" stroke-width="3"/>\n'
               f'<path d="M 116 32 Q 128 24 140 32" fill="none" stroke="{HI}" stroke-width="2.5"/>\n'
               '<path d="M 96 62 Q 112 56 124 56 M 160 62 Q 144 56 132 56" fill="none" stroke="rgba(255,255,255,0.25)" '
               'stroke-width="2"/>\n')
HAIR["ponytail"] = ('<path d="M 176 76 C 206 84 214 130 198 176 C 194 150 186 120 170 96 Z" fill="#FFFFFF"/>\n',
                    f'<path d="{CAP}" fill="{WHITE}"/>\n',
                    '<path d="M 176 76 Q 180 70 186 76" fill="none" stroke="#E94F7A" stroke-width="6" stroke-linecap="round"/>\n'
                    f'<path d="M 192 100 Q 202 130 196 160" fill="none" stroke="{HI}" stroke-width="2.5"/>\n'
                    f'<path d="M 100 58 Q 120 50 144 56" fill="none" stroke="{HI}" stroke-width="2.5"/>\n')
HAIR["short-natural"] = ("",
                         '<path d="M 70 110 C 64 66 94 42 128 42 C 162 42 192 66 186 110 C 178 90 164 82 146 80 C 132 86 112 86 '
                         f'102 80 C 88 84 76 92 70 110 Z" fill="{WHITE}"/>\n',
                         dots([(90, 56), (108, 48), (128, 46), (148, 48), (166, 56), (80, 76), (176, 76), (100, 66),
                               (120, 60), (138, 60), (156, 66)], 2.5))
HAIR["bald"] = ("", "", '<path d="M 100 66 Q 116 56 134 58" fill="none" stroke="rgba(255,255,255,0.35)" stroke-width="5" '
                'stroke-linecap="round"/>\n')
for name, (back, front, line) in HAIR.items():
    L[f"hair/{name}-back"] = back
    L[f"hair/{name}-front"] = front
    L[f"hair/{name}-line"] = line

# --- headwear -------------------------------------------------------------------------------
HIJAB = ('M 128 40 C 176 40 198 80 196 128 C 194 170 186 196 214 226 C 170 236 86 236 42 226 C 70 196 62 170 60 128 '
         'C 58 80 80 40 128 40 Z M 128 68 C 100 68 84 92 84 118 C 84 150 102 172 128 172 C 154 172 172 150 172 118 '
         'C 172 92 156 68 128 68 Z')
L["headwear/hijab"] = f'<path d="{HIJAB}" fill="{WHITE}" fill-rule="evenodd"/>\n' + (
    '<path d="M 60 150 C 70 190 96 214 128 218 C 160 214 186 190 196 150 C 190 196 170 222 128 228 C 86 222 66 196 60 150 Z" '
    f'fill="{SHADE}"/>\n')
L["headwear/hijab-line"] = (f'<path d="{HIJAB}" fill="none" stroke="{LINE_SOFT}" stroke-width="2.5" fill-rule="evenodd"/>\n'
                            f'<path d="M 76 80 Q 100 60 128 58 M 180 80 Q 156 60 128 58" fill="none" stroke="{LINE_SOFT}" '
                            'stroke-width="2"/>\n')
GELE = ('M 62 98 C 50 60 70 20 110 14 C 132 10 150 22 160 14 C 196 16 214 52 198 96 C 186 80 164 72 128 72 '
        'C 96 72 74 80 62 98 Z')
L["headwear/gele"] = (f'<path d="{GELE}" fill="{WHITE}"/>\n'
                      f'<path d="M 164 18 C 196 4 222 26 212 56 C 200 42 184 34 168 36 Z" fill="{SHADE}"/>\n'
                      f'<path d="M 72 88 C 100 74 156 74 188 88 L 186 98 C 156 84 100 84 74 98 Z" fill="{SHADE}"/>\n')
L["headwear/gele-line"] = (f'<path d="{GELE}" fill="none" stroke="{LINE_SOFT}" stroke-width="2.5"/>\n'
                           f'<path d="M 80 56 Q 120 30 170 40 M 74 74 Q 120 50 190 62 M 110 16 Q 124 40 118 70" fill="none" '
                           f'stroke="{LINE_SOFT}" stroke-width="2"/>\n'
                           '<path d="M 164 18 C 196 4 222 26 212 56" fill="none" stroke="rgba(58,35,24,0.35)" stroke-width="2.5"/>\n')
L["headwear/fila"] = ('<path d="M 72 96 C 66 62 92 36 130 36 C 168 36 196 58 196 74 C 180 72 178 86 184 96 C 156 84 104 84 72 96 Z" '
                      'fill="#6B3FA0"/>\n'
                      '<path d="M 72 96 C 104 84 156 84 184 96 L 184 104 C 156 92 104 92 72 104 Z" fill="#4E2C78"/>\n'
                      + "".join(f'<path d="M {x} 50 l 6 8 l -6 8 l -6 -8 Z" fill="#F2B33D" fill-opacity="0.8"/>\n'
                                for x in (104, 128, 152)))
L["headwear/cap"] = ('<path d="M 72 100 C 70 60 96 40 128 40 C 160 40 186 60 184 100 Z" fill="#2F6FED"/>\n'
                     '<path d="M 128 40 C 120 56 118 80 120 100 M 128 40 C 136 56 138 80 136 100" fill="none" stroke="#2458C4" '
                     'stroke-width="2.5"/>\n'
                     '<path d="M 66 100 C 80 92 176 92 190 100 C 200 104 224 106 226 114 C 200 116 120 110 66 108 Z" fill="#1B4FBF"/>\n'
                     '<circle cx="128" cy="42" r="4" fill="#1B4FBF"/>\n')
L["headwear/beret"] = ('<path d="M 64 92 C 50 58 100 34 146 38 C 196 42 214 76 188 94 C 160 82 98 80 64 92 Z" fill="#C0392B"/>\n'
                       '<path d="M 66 90 C 98 80 160 80 188 92 L 186 100 C 160 90 98 90 68 98 Z" fill="#8E2A20"/>\n'
                       '<path d="M 140 38 L 146 26" stroke="#8E2A20" stroke-width="4" stroke-linecap="round"/>\n')
L["headwear/headband"] = ('<path d="M 72 88 C 100 70 156 70 184 88 L 184 100 C 156 82 100 82 72 100 Z" fill="#16A085"/>\n'
                          '<path d="M 74 92 C 100 76 156 76 182 92" fill="none" stroke="#FFFFFF" stroke-opacity="0.6" '
                          'stroke-width="2"/>\n')
L["headwear/pirate-hat"] = ('<path d="M 46 92 C 60 40 90 60 128 34 C 166 60 196 40 210 92 C 170 80 86 80 46 92 Z" fill="#1E1E26"/>\n'
                            '<path d="M 46 92 C 86 80 170 80 210 92" fill="none" stroke="#F2B33D" stroke-width="4"/>\n'
                            '<circle cx="128" cy="62" r="9" fill="#F4F4F4"/>\n'
                            '<path d="M 116 76 L 140 84 M 140 76 L 116 84" stroke="#F4F4F4" stroke-width="3" stroke-linecap="round"/>\n'
                            '<circle cx="124.5" cy="61" r="2" fill="#1E1E26"/><circle cx="131.5" cy="61" r="2" fill="#1E1E26"/>\n')
L["headwear/bandana"] = ('<path d="M 70 98 C 66 60 94 44 128 44 C 162 44 190 60 186 98 C 158 86 98 86 70 98 Z" fill="#D0342C"/>\n'
                         '<path d="M 184 90 L 206 104 L 196 114 Z M 184 92 L 200 84 L 204 96 Z" fill="#B02A23"/>\n'
                         + dots([(100, 60), (128, 54), (156, 60), (90, 80), (116, 72), (142, 72), (168, 80)], 2.8,
                                "#FFFFFF"))
L["headwear/captain-cap"] = ('<path d="M 62 80 C 62 50 96 38 128 38 C 160 38 194 50 194 80 L 182 90 L 74 90 Z" fill="#FAFAFA" '
                             'stroke="#D5D8DE" stroke-width="2"/>\n'
                             '<rect x="74" y="84" width="108" height="16" fill="#1E2A4A"/>\n'
                             '<path d="M 74 100 C 100 112 156 112 182 100 L 182 104 C 156 118 100 118 74 104 Z" fill="#111111"/>\n'
                             '<path d="M 128 64 l 6 8 l -6 8 l -6 -8 Z" fill="#F2B33D"/>\n'
                             '<path d="M 112 72 Q 120 66 124 72 M 144 72 Q 136 66 132 72" fill="none" stroke="#F2B33D" stroke-width="3"/>\n')
L["headwear/chef-hat"] = ('<path d="M 82 86 C 60 80 56 44 82 38 C 86 14 120 8 130 24 C 144 6 178 14 176 40 C 200 44 198 80 174 86 Z" '
                          'fill="#FCFCFA" stroke="#D9D9D2" stroke-width="2.5"/>\n'
                          '<rect x="80" y="80" width="96" height="20" rx="3" fill="#F1F1EC" stroke="#D9D9D2" stroke-width="2.5"/>\n'
                          '<path d="M 104 84 L 104 54 M 128 84 L 128 50 M 152 84 L 152 54" stroke="#E4E4DE" stroke-width="2.5"/>\n')
L["headwear/grad-cap"] = ('<path d="M 84 70 L 84 96 C 110 86 146 86 172 96 L 172 70 Z" fill="#1C1C24"/>\n'
                          '<path d="M 128 34 L 210 62 L 128 90 L 46 62 Z" fill="#26262F"/>\n'
                          '<path d="M 128 62 L 196 70 L 198 112" fill="none" stroke="#F2B33D" stroke-width="3"/>\n'
                          '<path d="M 192 110 L 198 128 L 204 110 Z" fill="#F2B33D"/>\n<circle cx="128" cy="62" r="4" fill="#F2B33D"/>\n')

# --- props ----------------------------------------------------------------------------------
L["prop/book"] = ('<g transform="rotate(-10 190 220)"><rect x="160" y="188" width="60" height="48" rx="4" fill="#C0392B"/>\n'
                  '<rect x="166" y="192" width="50" height="40" rx="2" fill="#FFF7E6"/>\n'
                  '<rect x="160" y="188" width="10" height="48" rx="3" fill="#8E2A20"/>\n'
                  '<path d="M 178 204 L 208 204 M 178 214 L 202 214" stroke="#C9B79A" stroke-width="3" stroke-linecap="round"/></g>\n')
L["prop/pencil"] = ('<g transform="rotate(-35 196 210)"><rect x="176" y="204" width="56" height="12" fill="#F2B33D"/>\n'
                    '<path d="M 176 204 L 160 210 L 176 216 Z" fill="#F1D3A8"/><path d="M 165 208 L 160 210 L 165 212 Z" fill="#333"/>\n'
                    '<rect x="232" y="204" width="8" height="12" fill="#C0C4CC"/><rect x="240" y="204" width="8" height="12" rx="3" '
                    'fill="#E88A9A"/></g>\n')
L["prop/headphones"] = ('<path d="M 66 124 C 62 66 92 36 128 36 C 164 36 194 66 190 124" fill="none" stroke="#2B2F3D" stroke-width="9" '
                        'stroke-linecap="round"/>\n'
                        '<rect x="56" y="104" width="22" height="38" rx="10" fill="#E94F3C"/>\n'
                        '<rect x="178" y="104" width="22" height="38" rx="10" fill="#E94F3C"/>\n'
                        '<rect x="60" y="110" width="8" height="26" rx="4" fill="#B83A2C"/><rect x="188" y="110" width="8" height="26" '
                        'rx="4" fill="#B83A2C"/>\n')
L["prop/laptop"] = ('<path d="M 150 206 L 226 206 L 232 246 L 144 246 Z" fill="#9AA4B6"/>\n'
                    '<rect x="154" y="210" width="68" height="32" rx="3" fill="#2F6FED"/>\n'
                    '<rect x="136" y="244" width="104" height="10" rx="4" fill="#C3CAD6"/>\n'
                    '<circle cx="188" cy="226" r="7" fill="#FFFFFF" fill-opacity="0.8"/>\n')
L["prop/calculator"] = ('<g transform="rotate(8 196 220)"><rect x="170" y="184" width="50" height="66" rx="7" fill="#3A4152"/>\n'
                        '<rect x="177" y="191" width="36" height="14" rx="2" fill="#B8E0C8"/>\n'
                        + "".join(f'<rect x="{177 + c * 13}" y="{211 + r * 12}" width="9" height="8" rx="2" '
                                  f'fill="{"#F2B33D" if c == 2 else "#D6DAE3"}"/>\n' for r in range(3) for c in range(3))
                        + '</g>\n')
L["prop/ruler"] = ('<g transform="rotate(-28 190 220)"><rect x="140" y="210" width="104" height="20" rx="3" fill="#F2C94C" '
                   'stroke="#C79A26" stroke-width="2"/>\n'
                   + "".join(f'<path d="M {146 + i * 8} 210 L {146 + i * 8} {218 if i % 2 else 222}" stroke="#7A5E12" '
                             'stroke-width="2"/>\n' for i in range(12)) + '</g>\n')
L["prop/microscope"] = ('<rect x="164" y="240" width="64" height="10" rx="4" fill="#3A4152"/>\n'
                        '<path d="M 214 240 Q 222 212 196 196" fill="none" stroke="#3A4152" stroke-width="8" stroke-linecap="round"/>\n'
                        '<rect x="182" y="170" width="16" height="44" rx="5" fill="#E6EAF0" stroke="#8E98AA" stroke-width="2" '
                        'transform="rotate(-24 190 192)"/>\n'
                        '<rect x="176" y="222" width="30" height="6" rx="2" fill="#8E98AA"/>\n'
                        '<circle cx="182" cy="166" r="5" fill="#2F6FED"/>\n')
L["prop/parrot"] = ('<ellipse cx="196" cy="168" rx="17" ry="24" fill="#27AE60"/>\n'
                    '<path d="M 206 182 L 222 214 L 200 190 Z" fill="#2F6FED"/>\n'
                    '<circle cx="194" cy="144" r="14" fill="#E74C3C"/>\n'
                    '<path d="M 182 142 Q 172 146 178 156 Q 182 150 186 150 Z" fill="#F2B33D"/>\n'
                    '<circle cx="190" cy="140" r="3.5" fill="#FFFFFF"/><circle cx="189.5" cy="140" r="2" fill="#111"/>\n'
                    '<path d="M 190 188 L 188 196 M 200 190 L 200 198" stroke="#8A6A3A" stroke-width="3" stroke-linecap="round"/>\n')
L["prop/spyglass"] = ('<g transform="rotate(-30 196 214)"><rect x="150" y="204" width="34" height="20" rx="3" fill="#8A5A2B"/>\n'
                      '<rect x="184" y="200" width="34" height="28" rx="3" fill="#C99A3A"/>\n'
                      '<rect x="218" y="196" width="16" height="36" rx="4" fill="#8A5A2B"/>\n'
                      '<ellipse cx="234" cy="214" rx="4" ry="16" fill="#BFD6FF"/></g>\n')
L["prop/football"] = ('<circle cx="200" cy="218" r="26" fill="#FFFFFF" stroke="#222" stroke-width="2.5"/>\n'
                      '<path d="M 200 206 l 11 8 l -4 13 l -14 0 l -4 -13 Z" fill="#222"/>\n'
                      '<path d="M 200 206 L 200 192 M 211 214 L 224 210 M 207 227 L 214 240 M 193 227 L 186 240 M 189 214 '
                      'L 176 210" stroke="#222" stroke-width="2.5"/>\n')
L["prop/paintbrush"] = ('<g transform="rotate(-40 196 212)"><rect x="164" y="206" width="54" height="10" rx="4" fill="#8A5A2B"/>\n'
                        '<rect x="218" y="204" width="12" height="14" fill="#C0C4CC"/>\n'
                        '<path d="M 230 204 Q 250 211 230 218 Z" fill="#E94F7A"/></g>\n'
                        '<circle cx="170" cy="240" r="6" fill="#2F6FED"/><circle cx="186" cy="246" r="5" fill="#F2B33D"/>\n')
L["prop/stethoscope"] = ('<path d="M 104 190 Q 98 230 128 236 Q 158 230 152 190" fill="none" stroke="#2B2F3D" stroke-width="5" '
                         'stroke-linecap="round"/>\n'
                         '<path d="M 140 234 Q 150 250 172 240" fill="none" stroke="#2B2F3D" stroke-width="4"/>\n'
                         '<circle cx="176" cy="238" r="9" fill="#C0C4CC" stroke="#6E7686" stroke-width="3"/>\n')

FACES = list(FACE_PATHS)


def main():
    for name, body in L.items():
        path = OUT / f"{name}.svg"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(svg(body))
    names = "".join(f"  {name}\n" for name in sorted(L))
    (HERE / "avatar_parts.cmake").write_text(
        "# Written by make_avatar_parts.py: every part layer of the built face (svg/parts/<name>.svg).\n"
        f"set(QM_AVATAR_PARTS\n{names})\n")


if __name__ == "__main__":
    main()
