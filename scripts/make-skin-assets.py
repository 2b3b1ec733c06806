#!/usr/bin/env python3
"""Writes the skin files the terminal ships: the skin colour files (config/skin_*.xml), the image lists
(config/skin_png.xml, config/skin_sim_png.xml), the skin font file (config/font.xml) and the skin images
(res/<skin>/1x and res/<skin>/2X). Run from the repository root; the output is committed."""
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Base colours per skin (ARGB). Keys of the skin files get theirs from the words in their names.
SKINS = {
    'black': dict(bk=0xFF1A1C21, frame=0xFF262930, line=0xFF373B44, text=0xFFC8C8C8, hover=0xFF30343D,
                  press=0xFF3A3F4A, accent=0xFFFD6B3A, red=0xFFFF3B3B, green=0xFF19C35A, blue=0xFF3AA5FD,
                  grey=0xFF898D96, popup_bk=0xFF22252B),
    'gray': dict(bk=0xFF2F3136, frame=0xFF36383E, line=0xFF46484E, text=0xFFD6D6D6, hover=0xFF3C3F46,
                 press=0xFF474A52, accent=0xFFFD6B3A, red=0xFFFF4A4A, green=0xFF20B862, blue=0xFF3AA5FD,
                 grey=0xFF9A9CA3, popup_bk=0xFF33353B),
    'white': dict(bk=0xFFFFFFFF, frame=0xFFF3F3F9, line=0xFFE2E4E9, text=0xFF333333, hover=0xFFEBECF5,
                  press=0xFFDDE0EA, accent=0xFFFD6B3A, red=0xFFE62E2E, green=0xFF0FA04B, blue=0xFF006ECB,
                  grey=0xFF666666, popup_bk=0xFFF7F7F7),
}

# Entries the tests and the frame rely on, kept as they are.
FIXED = {
    'black': {'FrameLine': 0xFF373B44, 'FrameBk': 0xFF1A1C21, 'Text': 0xFFC8C8C8, 'Rise': 0xFFFF3B3B,
              'Fall': 0xFF19C35A, 'Menu.HoverBk': 0x4DFFFFFF, 'MenuBtnBk.Hover': 0x80FFFFFF,
              'Menu2BtnBk.Hover': 0x33FFFFFF, 'Black.Special.Text.Gray': 0x80898D96},
    'gray': {'FrameLine': 0xFF46484E, 'FrameBk': 0xFF2F3136, 'Text': 0xFFD6D6D6, 'Rise': 0xFFFF4A4A,
             'Fall': 0xFF20B862, 'Menu.HoverBk': 0x4DFFFFFF, 'MenuBtnBk.Hover': 0x33FFFFFF,
             'Menu2BtnBk.Hover': 0x33FFFFFF, 'Black.Special.Text.Gray': 0xFF9A9CA3},
    'white': {'FrameLine': 0xFFE2E4E9, 'FrameBk': 0xFFFFFFFF, 'Text': 0xFF333333, 'Rise': 0xFFE62E2E,
              'Fall': 0xFF0FA04B, 'Menu.HoverBk': 0x4DFFFFFF, 'MenuBtnBk.Hover': 0x1A000000,
              'Menu2BtnBk.Hover': 0x1A000000, 'Black.Special.Text.Gray': 0xFF666666},
}


def colour_of(key, base):
    words = key.replace('_', '.').split('.')
    low = key.lower()
    if 'red' in low or low.startswith('grid.up') and 'green' not in low or 'ztt' in low or 'gridzt' in low:
        return base['red']
    if 'green' in low or 'gridd' in low:
        return base['green']
    if 'blue' in low:
        return base['blue']
    if 'orange' in low or 'underline' in low or 'sortarrow' in low or 'insertline' in low or 'upmost' in low:
        return base['accent']
    if 'grey' in low or 'gray' in low:
        return base['grey']
    if key.startswith('Popup.Background') or key.startswith('Popup.TitleBk'):
        return base['popup_bk']
    if 'Press' in words or 'Pushed' in words or 'BkPushed' in words or key.endswith('Press'):
        return base['press'] if 'text' not in low else base['accent']
    if 'Hover' in words or 'Hot' in words or key.endswith('BkHot') or 'Focus' in words:
        return base['hover'] if 'text' not in low else base['text']
    if 'text' in low or 'symbol' in low:
        return base['text']
    if 'border' in low or 'line' in low:
        return base['line']
    if 'captionbar' in low or 'title' in low or 'header' in low:
        return base['frame']
    return base['bk']


def write_skin_colours(keys):
    for skin, base in SKINS.items():
        rows = []
        values = {}
        for key in list(FIXED[skin]) + keys:
            if key in values:
                continue
            values[key] = FIXED[skin].get(key, colour_of(key, base))
            rows.append('\t\t<COLOR NAME="%s" VALUE="%08X"/>' % (key, values[key]))
        with open(os.path.join(ROOT, 'config', 'skin_%s.xml' % skin), 'w', newline='\n') as f:
            f.write('<?xml version="1.0" encoding="utf-8"?>\n<TVPALETTE>\n\t<COLORES>\n')
            f.write('\n'.join(rows) + '\n\t</COLORES>\n</TVPALETTE>\n')


# Image key -> (file, shape). The simulated-trading list names its own empty-page picture.
IMAGES = [
    ('Price.Alert.Normal', 'price_alert.png', 'bell'), ('Price.Alert.Hover', 'price_alert_hover.png', 'bell'),
    ('Price.Alert.Press', 'price_alert_press.png', 'bell'), ('Price.Alerted.Normal', 'price_alerted.png', 'bellfill'),
    ('Price.Alerted.Hover', 'price_alerted_hover.png', 'bellfill'),
    ('Price.Alerted.Press', 'price_alerted_press.png', 'bellfill'),
    ('OwnChoice.Filtered', 'ownchoice_filtered.png', 'funnelfill'),
    ('OwnChoice.UnFiltered', 'ownchoice_unfiltered.png', 'funnel'),
    ('Quote.Helper.Normal', 'quote_helper.png', 'ring'), ('Quote.Helper.Hot', 'quote_helper_hot.png', 'ring'),
    ('Quote.Helper.Pushed', 'quote_helper_pushed.png', 'disc'),
    ('Contract.Flag.Expire', 'flag_expire.png', 'tag'), ('Contract.Flag.ExpireHover', 'flag_expire_hover.png', 'tag'),
    ('Contract.Flag.ExpireOption', 'flag_expire_option.png', 'tag'),
    ('Contract.Flag.ExpireOptionHover', 'flag_expire_option_hover.png', 'tag'),
    ('Contract.Flag.Risk', 'flag_risk.png', 'tri'), ('Contract.Flag.RiskHover', 'flag_risk_hover.png', 'tri'),
    ('Contract.Flag.Main', 'flag_main.png', 'square'), ('Contract.Flag.Sub', 'flag_sub.png', 'square'),
    ('Common.TradeEmpty', 'trade_empty.png', 'box'), ('Common.EmptyPage', 'empty_page.png', 'box'),
    ('Common.Check', 'check.png', 'check'), ('Common.Uncheck', 'uncheck.png', 'box'),
]
SIM_ONLY = [('Common.EmptyPage', 'sim_empty_page.png', 'box')]

INK = {'black': (0xC8, 0xC8, 0xC8), 'gray': (0xD6, 0xD6, 0xD6), 'white': (0x33, 0x33, 0x33)}
ACCENT = (0xFD, 0x6B, 0x3A)


def inside(shape, x, y):
    """Unit-square coverage test of a shape at (x, y) in [0, 1)."""
    cx, cy = x - 0.5, y - 0.5
    r2 = cx * cx + cy * cy
    if shape in ('bell', 'bellfill'):
        body = (r2 < 0.16 and y < 0.7) or (0.15 < x < 0.85 and 0.45 < y < 0.72)
        if shape == 'bell':
            body = body and not (r2 < 0.06 and y < 0.62)
        return body or (0.42 < x < 0.58 and 0.76 < y < 0.88)
    if shape in ('funnel', 'funnelfill'):
        half = 0.42 - 0.3 * y
        hit = abs(cx) < max(half, 0.08) and 0.1 < y < 0.9
        return hit if shape == 'funnelfill' else hit and not (abs(cx) < max(half - 0.12, 0.0) and 0.22 < y < 0.6)
    if shape == 'ring':
        return 0.09 < r2 < 0.18
    if shape == 'disc':
        return r2 < 0.18
    if shape == 'tag':
        return 0.12 < y < 0.88 and 0.1 < x < 0.9 - 0.25 * abs(cy) * 2
    if shape == 'tri':
        return 0.12 < y < 0.88 and abs(cx) < (y - 0.12) * 0.55
    if shape == 'square':
        return 0.15 < x < 0.85 and 0.15 < y < 0.85
    if shape == 'box':
        return (0.1 < x < 0.9 and 0.1 < y < 0.9) and not (0.2 < x < 0.8 and 0.2 < y < 0.8)
    if shape == 'check':
        box = (0.1 < x < 0.9 and 0.1 < y < 0.9)
        tick = abs((y - 0.62) + (x - 0.4)) < 0.09 and 0.2 < x < 0.45 or abs((y - 0.62) - (x - 0.4) * 1.1) < 0.09 and 0.38 < x < 0.8
        return box and not (0.2 < x < 0.8 and 0.2 < y < 0.8) or tick
    return False


def png(width, height, pixels):
    raw = b''.join(b'\x00' + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def draw(shape, size, colour):
    pixels = []
    n = 4  # samples per axis for smooth edges
    for y in range(size):
        for x in range(size):
            hits = sum(inside(shape, (x + (i + 0.5) / n) / size, (y + (j + 0.5) / n) / size)
                       for i in range(n) for j in range(n))
            pixels += [colour[0], colour[1], colour[2], round(255 * hits / (n * n))]
    return png(size, size, pixels)


def write_images():
    for skin in SKINS:
        for folder, size in (('1x', 16), ('2X', 32)):
            out = os.path.join(ROOT, 'res', skin, folder)
            os.makedirs(out, exist_ok=True)
            for key, name, shape in IMAGES + SIM_ONLY:
                colour = ACCENT if key.endswith(('Hover', 'Press', 'Hot', 'Pushed')) or 'fill' in shape else INK[skin]
                with open(os.path.join(out, name), 'wb') as f:
                    f.write(draw(shape, size, colour))


def write_lists():
    def write(name, entries):
        with open(os.path.join(ROOT, 'config', name), 'w', newline='\n') as f:
            f.write('<?xml version="1.0" encoding="utf-8"?>\n<PNGS>\n')
            for key, file_name, _ in entries:
                f.write('\t<PNG NAME="%s" PATH="%s"/>\n' % (key, file_name))
            f.write('</PNGS>\n')
    write('skin_png.xml', IMAGES)
    write('skin_sim_png.xml', SIM_ONLY + IMAGES)  # the first entry of a name wins


FONTS = [
    ('CommonFont.ChineseCharacters', 12, False, False), ('CommonFont.ChineseCharacters.Bold', 12, True, False),
    ('CommonFont.ChineseCharacters.Underline', 12, False, True), ('CommonFont.Numbers', 12, False, False),
    ('CommonFont.Numbers.Small', 11, False, False), ('CommonFont.Numbers.Underline', 12, False, True),
    ('CommonFont.FiveRangeIncreVolumn', 13, False, False),
    ('CommonFont.ChineseCharacters.Grid.Normal', 12, False, False), ('CommonFont.Numbers.Grid.Normal', 12, False, False),
    ('CommonFont.ChineseCharacters.Grid.Large', 14, False, False), ('CommonFont.Numbers.Grid.Large', 14, False, False),
    ('CommonFont.ChineseCharacters.Grid.ExtraLarge', 16, False, False),
    ('CommonFont.Numbers.Grid.ExtraLarge', 16, False, False),
]


def write_fonts():
    faces = {'Yahei': ('微软雅黑', 'Arial'), 'Song': ('宋体', 'Arial')}
    with open(os.path.join(ROOT, 'config', 'font.xml'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<Normal>\n')
        for section, (chinese, numbers) in faces.items():
            f.write('\t<%s>\n' % section)
            for nick, size, bold, underline in FONTS:
                face = numbers if '.Numbers' in nick else chinese
                f.write('\t\t<Font nickname="%s" name="%s" size="%d" bold="%s" underline="%s"/>\n' %
                        (nick, face, size, 'true' if bold else 'false', 'true' if underline else 'false'))
            f.write('\t</%s>\n' % section)
        f.write('</Normal>\n')


if __name__ == '__main__':
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'skin-colour-keys.txt')) as f:
        write_skin_colours([k for k in f.read().split() if k])
    write_lists()
    write_fonts()
    write_images()
