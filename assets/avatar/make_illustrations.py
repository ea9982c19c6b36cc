#!/usr/bin/env python3
"""Writes the 25 animal illustrations (SVG, 256 units square, transparent) into svg/.

Each animal is a head-and-shoulders portrait centred for a round avatar disc. Run it again
after changing a drawing:
    python3 assets/avatar/make_illustrations.py
"""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "svg"
INK = "#1E1A22"
LINE = "rgba(30,26,34,0.35)"


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256" width="256" height="256">\n'
            + body + '\n</svg>\n')


def eyes(y=122, dx=24, r=8, cx=128, shine=True):
    out = ""
    for x in (cx - dx, cx + dx):
        out += f'<circle cx="{x}" cy="{y}" r="{r}" fill="{INK}"/>\n'
        if shine:
            out += f'<circle cx="{x + r * 0.35:.1f}" cy="{y - r * 0.4:.1f}" r="{r * 0.35:.1f}" fill="#FFFFFF"/>\n'
    return out


def smile(y=152, w=10, colour=INK):
    return (f'<path d="M {128 - w} {y} Q {128 - w / 2} {y + 7} 128 {y} Q {128 + w / 2} {y + 7} {128 + w} {y}" fill="none" '
            f'stroke="{colour}" stroke-width="3.5" stroke-linecap="round"/>\n')


def cheeks(y=144, dx=40, colour="#F28B82", alpha=0.45):
    return "".join(f'<ellipse cx="{x}" cy="{y}" rx="10" ry="6" fill="{colour}" fill-opacity="{alpha}"/>\n'
                   for x in (128 - dx, 128 + dx))


def head(rx=66, ry=60, cy=128, fill="#F2994A", stroke=LINE):
    return f'<ellipse cx="128" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}" stroke="{stroke}" stroke-width="3"/>\n'


def ellipse_band(cy, rx, ry, y0, y1):
    """The part of an ellipse centred on x = 128 between heights y0 and y1, as a polygon."""
    ys = [y0 + (y1 - y0) * k / 8 for k in range(9)]
    half = [rx * max(0.0, 1 - ((y - cy) / ry) ** 2) ** 0.5 * 0.97 for y in ys]
    pts = [(128 - h, y) for h, y in zip(half, ys)] + [(128 + h, y) for h, y in reversed(list(zip(half, ys)))]
    return "M " + " L ".join(f"{x:.1f} {y:.1f}" for x, y in pts) + " Z"


def mirror(shape_fn):
    return shape_fn(1) + shape_fn(-1)


A = {}

A["cat"] = (mirror(lambda s: f'<path d="M {128 - s * 60} 104 L {128 - s * 58} 44 L {128 - s * 18} 78 Z" fill="#F2994A" '
                   f'stroke="{LINE}" stroke-width="3" stroke-linejoin="round"/>\n'
                   f'<path d="M {128 - s * 52} 92 L {128 - s * 52} 58 L {128 - s * 28} 80 Z" fill="#F7C6A3"/>\n')
            + head() + '<ellipse cx="128" cy="150" rx="30" ry="22" fill="#FFF1E2"/>\n'
            + "".join(f'<path d="M {128 - s * 28} {96 + i * 8} L {128 - s * 10} {100 + i * 8}" stroke="#D9772F" '
                      'stroke-width="4" stroke-linecap="round"/>\n' for s in (1, -1) for i in range(2))
            + eyes() + '<path d="M 120 138 L 136 138 L 128 146 Z" fill="#E0707E"/>\n' + smile(148, 9)
            + mirror(lambda s: f'<path d="M {128 - s * 34} 148 L {128 - s * 74} 140 M {128 - s * 34} 154 L {128 - s * 72} 158" '
                     f'stroke="{LINE}" stroke-width="2.5" stroke-linecap="round"/>\n'))
A["dog"] = (head(rx=60, ry=62, fill="#C68A52") + mirror(lambda s: f'<path d="M {128 - s * 50} 80 C {128 - s * 92} 80 '
                                                        f'{128 - s * 90} 150 {128 - s * 70} 164 C {128 - s * 56} 150 {128 - s * 56} 110 '
                                                        f'{128 - s * 40} 88 Z" fill="#7A4E2D"/>\n')
            + '<ellipse cx="128" cy="152" rx="34" ry="26" fill="#F1DDC5"/>\n'
            + '<ellipse cx="150" cy="112" rx="16" ry="14" fill="#8E5E36" fill-opacity="0.6"/>\n'
            + eyes(116, 22) + '<ellipse cx="128" cy="140" rx="12" ry="9" fill="#2A2226"/>\n'
            + '<path d="M 128 148 L 128 156" stroke="#2A2226" stroke-width="3"/>\n' + smile(156, 12)
            + '<path d="M 122 160 Q 128 178 134 160 Z" fill="#E8707A"/>\n')
A["owl"] = ('<path d="M 62 200 C 56 120 70 56 128 56 C 186 56 200 120 194 200 Z" fill="#8D6E52" stroke="' + LINE + '" stroke-width="3"/>\n'
            + mirror(lambda s: f'<path d="M {128 - s * 58} 84 L {128 - s * 66} 46 L {128 - s * 34} 68 Z" fill="#6D5240"/>\n')
            + '<path d="M 86 170 C 90 200 166 200 170 170 C 160 150 96 150 86 170 Z" fill="#D8C3A5"/>\n'
            + "".join(f'<path d="M {x - 6} {y} Q {x} {y + 6} {x + 6} {y}" fill="none" stroke="#A58A6A" stroke-width="2.5"/>\n'
                      for x in (108, 128, 148) for y in (172, 184))
            + "".join(f'<circle cx="{x}" cy="112" r="26" fill="#F6E7CF" stroke="#6D5240" stroke-width="3"/>\n'
                      f'<circle cx="{x}" cy="112" r="13" fill="#F2B33D"/>\n<circle cx="{x}" cy="112" r="8" fill="{INK}"/>\n'
                      f'<circle cx="{x + 3}" cy="108" r="3" fill="#FFFFFF"/>\n' for x in (102, 154))
            + '<path d="M 120 128 L 136 128 L 128 146 Z" fill="#E89A2E"/>\n')
A["fox"] = (mirror(lambda s: f'<path d="M {128 - s * 56} 100 L {128 - s * 62} 34 L {128 - s * 14} 76 Z" fill="#E8742A" '
                   f'stroke="{LINE}" stroke-width="3" stroke-linejoin="round"/>\n'
                   f'<path d="M {128 - s * 50} 88 L {128 - s * 54} 50 L {128 - s * 26} 76 Z" fill="#3A2A2A"/>\n')
            + '<path d="M 60 120 C 60 80 92 68 128 68 C 164 68 196 80 196 120 C 196 150 160 184 128 190 C 96 184 60 150 60 120 Z" '
              f'fill="#E8742A" stroke="{LINE}" stroke-width="3"/>\n'
            + '<path d="M 62 124 C 80 126 100 136 128 190 C 96 184 64 152 62 124 Z M 194 124 C 176 126 156 136 128 190 '
              'C 160 184 192 152 194 124 Z" fill="#FFF4EA"/>\n'
            + eyes(118, 26, 7) + '<ellipse cx="128" cy="176" rx="9" ry="7" fill="#2A2226"/>\n')
A["lion"] = ("".join(f'<circle cx="{128 + 78 * c:.1f}" cy="{128 + 78 * s:.1f}" r="26" fill="#B8621B"/>\n'
                     for c, s in ((1, 0), (0.87, 0.5), (0.5, 0.87), (0, 1), (-0.5, 0.87), (-0.87, 0.5), (-1, 0),
                                  (-0.87, -0.5), (-0.5, -0.87), (0, -1), (0.5, -0.87), (0.87, -0.5)))
             + '<circle cx="128" cy="128" r="80" fill="#C8731F"/>\n'
             + mirror(lambda s: f'<circle cx="{128 - s * 46}" cy="72" r="14" fill="#F2B33D" stroke="{LINE}" stroke-width="3"/>\n')
             + head(rx=56, ry=56, fill="#F2B33D") + '<ellipse cx="128" cy="150" rx="28" ry="20" fill="#FCE3B0"/>\n'
             + eyes(120, 22, 7) + '<path d="M 118 136 L 138 136 L 128 146 Z" fill="#6B3A2A"/>\n' + smile(150, 9))
A["elephant"] = (mirror(lambda s: f'<path d="M {128 - s * 44} 90 C {128 - s * 120} 50 {128 - s * 126} 170 {128 - s * 56} 160 Z" '
                        f'fill="#9AA5B8" stroke="{LINE}" stroke-width="3"/>\n'
                        f'<path d="M {128 - s * 52} 100 C {128 - s * 104} 76 {128 - s * 108} 152 {128 - s * 60} 150 Z" '
                        'fill="#E8B7C0" fill-opacity="0.7"/>\n')
                 + head(rx=54, ry=56, cy=118, fill="#AEB8C9")
                 + '<path d="M 112 138 C 110 180 116 214 136 222 C 150 224 150 210 140 206 C 130 200 142 170 144 138 Z" '
                   f'fill="#AEB8C9" stroke="{LINE}" stroke-width="3"/>\n'
                 + mirror(lambda s: f'<path d="M {128 - s * 22} 150 Q {128 - s * 30} 168 {128 - s * 40} 166" fill="none" '
                          'stroke="#FFFFFF" stroke-width="7" stroke-linecap="round"/>\n')
                 + eyes(112, 24, 6.5) + cheeks(130, 38) + '<path d="M 120 190 L 134 192 M 122 202 L 136 203" stroke="' + LINE + '" stroke-width="2"/>\n')
A["giraffe"] = ('<rect x="104" y="150" width="48" height="100" fill="#F2C14E"/>\n'
                + mirror(lambda s: f'<rect x="{128 - s * 26 - 4}" y="34" width="8" height="34" rx="4" fill="#B8842A"/>\n'
                         f'<circle cx="{128 - s * 26}" cy="34" r="8" fill="#8A5A2B"/>\n'
                         f'<ellipse cx="{128 - s * 56}" cy="86" rx="18" ry="9" fill="#F2C14E" stroke="{LINE}" stroke-width="3" '
                         f'transform="rotate({s * 24} {128 - s * 56} 86)"/>\n')
                + '<path d="M 80 100 C 80 64 176 64 176 100 L 170 150 C 166 178 90 178 86 150 Z" fill="#F2C14E" stroke="' + LINE + '" stroke-width="3"/>\n'
                + "".join(f'<path d="M {x} {y} l 10 -4 l 6 8 l -6 9 l -11 -2 Z" fill="#C8862A"/>\n'
                          for x, y in ((94, 92), (150, 86), (120, 76), (112, 196), (132, 224), (140, 176)))
                + '<ellipse cx="128" cy="152" rx="38" ry="24" fill="#F7DDA0"/>\n'
                + eyes(110, 24, 7) + "".join(f'<ellipse cx="{x}" cy="152" rx="4" ry="3" fill="#8A5A2B"/>\n' for x in (116, 140))
                + smile(164, 10))
A["zebra"] = (mirror(lambda s: f'<ellipse cx="{128 - s * 44}" cy="58" rx="11" ry="22" fill="#F5F5F5" stroke="{LINE}" '
                     f'stroke-width="3" transform="rotate({-s * 20} {128 - s * 44} 58)"/>\n')
              + '<path d="M 100 54 L 156 54 L 150 90 L 106 90 Z" fill="#1E1A22"/>\n'
              + '<path d="M 82 110 C 80 60 176 60 174 110 L 166 170 C 160 200 96 200 90 170 Z" fill="#F7F7F7" stroke="' + LINE + '" stroke-width="3"/>\n'
              + "".join(f'<path d="M {128 - s * 44} {y} Q {128 - s * 26} {y + 4} {128 - s * 14} {y - 6}" fill="none" '
                        'stroke="#1E1A22" stroke-width="6" stroke-linecap="round"/>\n' for s in (1, -1) for y in (92, 112, 132))
              + '<ellipse cx="128" cy="170" rx="34" ry="24" fill="#4A4350"/>\n'
              + "".join(f'<ellipse cx="{x}" cy="168" rx="5" ry="4" fill="#1E1A22"/>\n' for x in (116, 140))
              + eyes(118, 28, 7))
A["parrot"] = ('<path d="M 70 210 C 60 130 80 60 136 58 C 190 58 200 120 186 210 Z" fill="#27AE60" stroke="' + LINE + '" stroke-width="3"/>\n'
               '<path d="M 92 120 C 92 84 110 66 136 66 C 166 66 182 86 180 118 C 170 140 110 144 92 120 Z" fill="#E74C3C"/>\n'
               '<circle cx="118" cy="112" r="18" fill="#FFFFFF"/>\n'
               + eyes(112, 0, 8, cx=118)
               + '<path d="M 140 104 C 178 100 190 130 168 158 C 164 140 154 130 138 130 Z" fill="#F2C14E" stroke="' + LINE + '" stroke-width="3"/>\n'
               + '<path d="M 140 130 C 152 132 160 140 162 150 C 150 146 142 142 138 136 Z" fill="#3A3A3A"/>\n'
               + "".join(f'<path d="M {x} 170 Q {x + 8} 196 {x + 2} 214" fill="none" stroke="#2F6FED" stroke-width="10" '
                         'stroke-linecap="round"/>\n' for x in (92, 108)))
A["turtle"] = ('<ellipse cx="128" cy="196" rx="96" ry="52" fill="#4E8A3A" stroke="' + LINE + '" stroke-width="3"/>\n'
               + "".join(f'<path d="M {x} {y} l 16 -10 l 16 10 l 0 16 l -16 10 l -16 -10 Z" fill="#6FAA4E"/>\n'
                         for x, y in ((60, 186), (96, 170), (132, 170), (168, 186), (112, 204)))
               + head(rx=46, ry=44, cy=112, fill="#8CC46A") + eyes(106, 18, 7) + cheeks(124, 28) + smile(128, 12))
A["dolphin"] = ('<path d="M 40 206 C 40 110 86 58 150 60 C 186 62 206 84 212 110 C 180 104 168 112 166 128 C 200 140 214 150 '
                '222 162 C 190 176 160 170 140 162 C 140 200 120 224 94 234 Z" fill="#4A90C2" stroke="' + LINE + '" stroke-width="3"/>\n'
                '<path d="M 72 210 C 84 170 110 160 140 162 C 120 190 104 208 80 222 Z" fill="#D6ECF7"/>\n'
                '<path d="M 118 62 C 110 40 120 24 136 20 C 132 36 140 50 150 60 Z" fill="#3A7AAE"/>\n'
                + eyes(112, 0, 7, cx=168) + smile(150, 0) +
                '<path d="M 168 152 Q 186 162 204 158" fill="none" stroke="' + INK + '" stroke-width="3" stroke-linecap="round"/>\n')
A["butterfly"] = (mirror(lambda s: f'<path d="M 128 120 C {128 - s * 60} 40 {128 - s * 120} 60 {128 - s * 104} 120 '
                         f'C {128 - s * 96} 140 {128 - s * 60} 136 128 124 Z" fill="#9B59B6" stroke="{LINE}" stroke-width="3"/>\n'
                         f'<path d="M 128 130 C {128 - s * 70} 130 {128 - s * 100} 170 {128 - s * 74} 200 C {128 - s * 50} 212 '
                         f'{128 - s * 20} 180 128 134 Z" fill="#F2994A" stroke="{LINE}" stroke-width="3"/>\n'
                         f'<circle cx="{128 - s * 72}" cy="96" r="12" fill="#F7DC6F"/>\n'
                         f'<circle cx="{128 - s * 64}" cy="168" r="9" fill="#FFFFFF" fill-opacity="0.8"/>\n'
                         f'<path d="M {128 - s * 4} 76 Q {128 - s * 18} 50 {128 - s * 30} 44" fill="none" stroke="{INK}" '
                         'stroke-width="3" stroke-linecap="round"/>\n'
                         f'<circle cx="{128 - s * 30}" cy="44" r="4" fill="{INK}"/>\n')
                  + '<ellipse cx="128" cy="140" rx="10" ry="56" fill="#3A2F45"/>\n<circle cx="128" cy="84" r="16" fill="#3A2F45"/>\n'
                  + eyes(82, 6, 3.5))
A["bee"] = (mirror(lambda s: f'<ellipse cx="{128 - s * 50}" cy="70" rx="30" ry="22" fill="#DDF0FF" fill-opacity="0.9" '
                   f'stroke="{LINE}" stroke-width="3" transform="rotate({s * 30} {128 - s * 50} 70)"/>\n'
                   f'<path d="M {128 - s * 18} 70 Q {128 - s * 26} 40 {128 - s * 36} 34" fill="none" stroke="{INK}" stroke-width="3"/>\n'
                   f'<circle cx="{128 - s * 36}" cy="34" r="5" fill="{INK}"/>\n')
            + head(rx=70, ry=66, cy=138, fill="#F7C531")
            + "".join(f'<path d="{ellipse_band(138, 70, 66, y, y + 16)}" fill="#2A2226"/>\n' for y in (166, 190))
            + eyes(126, 24, 8) + cheeks(146, 40) + smile(152, 10))
A["frog"] = ("".join(f'<circle cx="{x}" cy="82" r="26" fill="#5DBB63" stroke="{LINE}" stroke-width="3"/>\n'
                     f'<circle cx="{x}" cy="82" r="15" fill="#FFFFFF"/>\n<circle cx="{x}" cy="84" r="9" fill="{INK}"/>\n'
                     f'<circle cx="{x + 3}" cy="80" r="3" fill="#FFFFFF"/>\n' for x in (92, 164))
             + '<ellipse cx="128" cy="150" rx="78" ry="58" fill="#5DBB63" stroke="' + LINE + '" stroke-width="3"/>\n'
             + "".join(f'<circle cx="{x}" cy="82" r="15" fill="#FFFFFF"/>\n<circle cx="{x}" cy="84" r="9" fill="{INK}"/>\n'
                       f'<circle cx="{x + 3}" cy="80" r="3" fill="#FFFFFF"/>\n' for x in (92, 164))
             + '<path d="M 84 154 Q 128 196 172 154" fill="none" stroke="#2E6B36" stroke-width="5" stroke-linecap="round"/>\n'
             + cheeks(160, 56) + '<ellipse cx="128" cy="190" rx="40" ry="14" fill="#A9DFA0"/>\n')
A["rabbit"] = (mirror(lambda s: f'<ellipse cx="{128 - s * 26}" cy="54" rx="17" ry="48" fill="#E9E4EC" stroke="{LINE}" '
                      f'stroke-width="3" transform="rotate({s * 8} {128 - s * 26} 54)"/>\n'
                      f'<ellipse cx="{128 - s * 26}" cy="58" rx="8" ry="36" fill="#F4B6C2" transform="rotate({s * 8} {128 - s * 26} 58)"/>\n')
               + head(rx=58, ry=54, cy=140, fill="#E9E4EC") + eyes(132, 22, 7)
               + '<path d="M 121 150 L 135 150 L 128 157 Z" fill="#E0707E"/>\n' + smile(158, 8) + cheeks(154, 36)
               + '<rect x="122" y="162" width="12" height="10" rx="2" fill="#FFFFFF" stroke="' + LINE + '" stroke-width="2"/>\n')
A["panda"] = (mirror(lambda s: f'<circle cx="{128 - s * 50}" cy="74" r="22" fill="#2A2226"/>\n')
              + head(rx=66, ry=60, fill="#FAFAFA")
              + mirror(lambda s: f'<ellipse cx="{128 - s * 28}" cy="124" rx="17" ry="21" fill="#2A2226" '
                       f'transform="rotate({s * 30} {128 - s * 28} 124)"/>\n')
              + eyes(122, 28, 5.5) + '<ellipse cx="128" cy="150" rx="10" ry="7" fill="#2A2226"/>\n' + smile(160, 9) + cheeks(152, 46))
A["koala"] = (mirror(lambda s: f'<circle cx="{128 - s * 62}" cy="88" r="34" fill="#9EA3AE" stroke="{LINE}" stroke-width="3"/>\n'
                     f'<circle cx="{128 - s * 62}" cy="90" r="20" fill="#EDE4EE"/>\n')
              + head(rx=62, ry=58, cy=134, fill="#AEB3BE") + eyes(124, 28, 6.5)
              + '<ellipse cx="128" cy="146" rx="16" ry="22" fill="#3A3440"/>\n'
              + '<ellipse cx="124" cy="138" rx="5" ry="7" fill="#FFFFFF" fill-opacity="0.35"/>\n' + smile(176, 8) + cheeks(158, 40))
A["penguin"] = ('<path d="M 52 240 C 48 120 80 54 128 54 C 176 54 208 120 204 240 Z" fill="#24263A" stroke="' + LINE + '" stroke-width="3"/>\n'
                '<path d="M 80 132 C 80 94 104 86 128 104 C 152 86 176 94 176 132 C 176 200 160 240 128 240 C 96 240 80 200 80 132 Z" fill="#FAFAFA"/>\n'
                + eyes(118, 22, 7) + '<path d="M 114 134 L 142 134 L 128 150 Z" fill="#F2994A"/>\n' + cheeks(144, 36))
A["hedgehog"] = ("".join(f'<path d="M {128 + 70 * c:.1f} {136 + 64 * s:.1f} L {128 + 100 * c2:.1f} {136 + 92 * s2:.1f} '
                         f'L {128 + 70 * c3:.1f} {136 + 64 * s3:.1f} Z" fill="#6B4A33"/>\n'
                         for c, s, c2, s2, c3, s3 in ((-1, 0.3, -0.96, -0.1, -0.9, -0.4), (-0.9, -0.4, -0.72, -0.7, -0.6, -0.8),
                                                      (-0.6, -0.8, -0.3, -1, 0, -1), (0, -1, 0.3, -1, 0.6, -0.8),
                                                      (0.6, -0.8, 0.72, -0.7, 0.9, -0.4), (0.9, -0.4, 0.96, -0.1, 1, 0.3)))
                 + head(rx=72, ry=66, cy=138, fill="#8A6446")
                 + '<path d="M 78 160 C 80 120 104 110 128 120 C 152 110 176 120 178 160 C 170 196 86 196 78 160 Z" fill="#F1DCC0"/>\n'
                 + eyes(140, 20, 6.5) + '<circle cx="128" cy="160" r="7" fill="#2A2226"/>\n' + smile(172, 8) + cheeks(164, 34))
A["octopus"] = ("".join(f'<path d="M {x} 160 C {x + d} 196 {x - d} 214 {x + d * 1.4:.1f} 236" fill="none" stroke="#A569BD" '
                        'stroke-width="18" stroke-linecap="round"/>\n'
                        for x, d in ((70, -10), (98, -6), (128, 6), (158, 8), (186, 12)))
                + '<path d="M 58 150 C 50 80 86 40 128 40 C 170 40 206 80 198 150 C 180 172 76 172 58 150 Z" fill="#BB8FCE" '
                  'stroke="' + LINE + '" stroke-width="3"/>\n'
                + "".join(f'<circle cx="{x}" cy="{y}" r="6" fill="#A569BD"/>\n' for x, y in ((96, 70), (160, 64), (176, 96)))
                + eyes(118, 26, 8) + smile(140, 10) + cheeks(134, 46))
A["camel"] = (mirror(lambda s: f'<ellipse cx="{128 - s * 46}" cy="70" rx="10" ry="15" fill="#C89B63" stroke="{LINE}" stroke-width="3"/>\n')
              + '<path d="M 82 100 C 82 62 174 62 174 100 L 170 190 C 168 222 88 222 86 190 Z" fill="#D7A86E" stroke="' + LINE + '" stroke-width="3"/>\n'
              + '<path d="M 92 84 C 104 66 152 66 164 84 C 150 78 106 78 92 84 Z" fill="#B5834D"/>\n'
              + '<ellipse cx="128" cy="176" rx="40" ry="32" fill="#E9C79A"/>\n'
              + mirror(lambda s: f'<path d="M {128 - s * 34} 114 Q {128 - s * 24} 106 {128 - s * 14} 114" fill="none" '
                       f'stroke="{INK}" stroke-width="3.5" stroke-linecap="round"/>\n')
              + eyes(120, 24, 6) + "".join(f'<path d="M {x - 5} 170 Q {x} 164 {x + 5} 172" fill="none" stroke="{INK}" '
                                          'stroke-width="3" stroke-linecap="round"/>\n' for x in (114, 142)) + smile(190, 12))
A["antelope"] = (mirror(lambda s: f'<path d="M {128 - s * 22} 70 C {128 - s * 34} 40 {128 - s * 30} 20 {128 - s * 48} 8" fill="none" '
                        'stroke="#4A3A2E" stroke-width="9" stroke-linecap="round"/>\n'
                        f'<ellipse cx="{128 - s * 62}" cy="92" rx="24" ry="10" fill="#C8894C" stroke="{LINE}" stroke-width="3" '
                        f'transform="rotate({s * 30} {128 - s * 62} 92)"/>\n')
                 + '<path d="M 84 100 C 84 64 172 64 172 100 C 172 150 152 200 128 206 C 104 200 84 150 84 100 Z" fill="#C8894C" '
                   'stroke="' + LINE + '" stroke-width="3"/>\n'
                 + mirror(lambda s: f'<path d="M {128 - s * 30} 106 C {128 - s * 20} 130 {128 - s * 12} 160 {128 - s * 10} 190" '
                          'fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"/>\n')
                 + eyes(110, 28, 7) + '<ellipse cx="128" cy="192" rx="12" ry="8" fill="#2A2226"/>\n')
A["flamingo"] = ('<path d="M 118 250 C 110 210 96 190 110 160 C 126 130 150 120 148 96" fill="none" stroke="#F48FB1" stroke-width="26" '
                 'stroke-linecap="round"/>\n'
                 + '<circle cx="132" cy="86" r="40" fill="#F48FB1" stroke="' + LINE + '" stroke-width="3"/>\n'
                 + '<path d="M 160 76 C 196 76 204 104 190 126 C 184 110 172 104 160 104 Z" fill="#FFFFFF" stroke="' + LINE + '" stroke-width="3"/>\n'
                 + '<path d="M 182 108 C 192 110 196 118 190 126 C 186 120 180 116 176 116 Z" fill="#2A2226"/>\n'
                 + eyes(78, 0, 7, cx=138) + cheeks(100, -4, alpha=0.0))
A["chameleon"] = ('<path d="M 150 196 C 200 196 220 170 208 150 C 196 132 170 144 180 160 C 186 168 198 162 194 154" fill="none" '
                  'stroke="#58B368" stroke-width="16" stroke-linecap="round"/>\n'
                  '<path d="M 40 150 C 40 96 80 66 128 66 C 176 66 196 100 190 140 C 184 186 150 206 104 206 C 64 206 40 186 40 150 Z" '
                  'fill="#7BC96F" stroke="' + LINE + '" stroke-width="3"/>\n'
                  + "".join(f'<path d="M {x} {y} l 8 -5 l 8 5 l -8 5 Z" fill="#4E9A50"/>\n'
                            for x, y in ((96, 96), (124, 90), (150, 100), (110, 176), (140, 180)))
                  + '<circle cx="86" cy="128" r="24" fill="#A6DB8E" stroke="#4E9A50" stroke-width="4"/>\n'
                  + eyes(128, 0, 9, cx=90) + '<path d="M 44 168 Q 80 178 120 166" fill="none" stroke="#2E6B36" stroke-width="4" '
                  'stroke-linecap="round"/>\n' + cheeks(156, 20, alpha=0.35))
A["sunbird"] = ('<path d="M 84 226 C 70 150 96 90 140 90 C 184 90 196 150 170 226 Z" fill="#2E86AB" stroke="' + LINE + '" stroke-width="3"/>\n'
                '<path d="M 100 180 C 110 150 150 150 164 180 C 150 212 110 212 100 180 Z" fill="#F2C14E"/>\n'
                '<path d="M 100 190 C 110 176 150 176 164 190 C 150 204 110 204 100 190 Z" fill="#E74C3C" fill-opacity="0.75"/>\n'
                + '<circle cx="138" cy="110" r="44" fill="#16A085" stroke="' + LINE + '" stroke-width="3"/>\n'
                + '<path d="M 104 92 C 120 72 160 72 176 94 C 160 88 120 88 104 92 Z" fill="#8E44AD" fill-opacity="0.8"/>\n'
                + '<path d="M 178 108 C 206 110 226 124 236 146 C 218 132 200 124 178 120 Z" fill="#2A2226"/>\n'
                + eyes(106, 0, 7, cx=152))

ORDER = ["cat", "dog", "owl", "fox", "lion", "elephant", "giraffe", "zebra", "parrot", "turtle", "dolphin", "butterfly",
         "bee", "frog", "rabbit", "panda", "koala", "penguin", "hedgehog", "octopus", "camel", "antelope", "flamingo",
         "chameleon", "sunbird"]


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    assert ORDER == list(A), "the illustrations in their display order"
    for name in ORDER:
        (OUT / f"{name}.svg").write_text(svg(A[name]))
    names = "".join(f"  {name}\n" for name in ORDER)
    (HERE / "avatar_illustrations.cmake").write_text(
        "# Written by make_illustrations.py: the animal illustrations (svg/<name>.svg).\n"
        f"set(QM_AVATAR_ILLUSTRATIONS\n{names})\n")


if __name__ == "__main__":
    main()
