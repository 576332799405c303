"""Luminance contrast as the web's accessibility guidelines define it (WCAG 2.x relative
luminance of sRGB colours), and colour vision deficiency simulated on a colour.

The simulation uses the matrices of G. M. Machado, M. M. Oliveira and L. A. F. Fernandes, "A
Physiologically-based Model for Simulation of Color Vision Deficiency", IEEE Transactions on
Visualization and Computer Graphics 15(6), 2009, at severity 1.0 (protanopia, deuteranopia,
tritanopia), applied to linear RGB as the paper's model is."""

MACHADO_2009 = {
    "protanopia": ((0.152286, 1.052583, -0.204868),
                   (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968),
                     (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779),
                   (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}


def linear(c8):
    c = c8 / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def srgb8(lin):
    lin = min(1.0, max(0.0, lin))
    c = lin * 12.92 if lin <= 0.0031308 else 1.055 * lin ** (1 / 2.4) - 0.055
    return round(c * 255)


def simulate(rgb, deficiency):
    """The colour as seen with the deficiency (None: as it is), 8-bit sRGB in and out."""
    if deficiency is None:
        return tuple(rgb)
    lin = [linear(c) for c in rgb]
    m = MACHADO_2009[deficiency]
    return tuple(srgb8(sum(m[r][k] * lin[k] for k in range(3))) for r in range(3))


def luminance(rgb):
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    hi, lo = max(la, lb), min(la, lb)
    return (hi + 0.05) / (lo + 0.05)


def median_colour(pixels):
    """Per channel, the median of the pixels: a tile's own colour, whatever a few pixels of
    bevel, gloss or a passing drop add."""
    if not pixels:
        raise ValueError("no pixels")
    return tuple(sorted(p[i] for p in pixels)[len(pixels) // 2] for i in range(3))
