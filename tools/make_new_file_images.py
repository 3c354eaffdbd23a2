#!/usr/bin/env python3
"""Writes the pictures of the new-drawing wizard, resources/Img/JobType0..3.png (the kinds of job),
ImgNoStock.png, ImgStockBox.png, ImgStockCylinder.png, ImgStockOriginGrid.png (the nine origins)
and the button glyphs BtnRight.png and BtnOk.png, with the raster of make_surface_images.py.
Run it from the project's root after changing a drawing; the PNG files are committed."""
import math
import os

from make_surface_images import EDGE, PATH, PLATE, TOOL, Image


def plate(img, x0=30, y0=40, x1=130, y1=90):
    img.fill(x0, y0, x1, y1, PLATE)
    img.rect(x0, y0, x1, y1, EDGE)


def cutter(img, x, y, h=34):
    img.fill(x - 4, y - h, x + 4, y, TOOL)
    img.rect(x - 4, y - h, x + 4, y, EDGE)


def job(kind):
    img = Image()
    if kind == 0:  # milling and engraving in a plate
        plate(img)
        cutter(img, 80, 40)
        img.line(40, 65, 120, 65, PATH, 1.2, dash=3)
    elif kind in (1, 2):  # a cylinder on the fourth axis, indexed or turning on
        img.fill(25, 45, 135, 85, PLATE)
        img.rect(25, 45, 135, 85, EDGE)
        for x in (25, 135):
            img.line(x, 65, x + (-12 if x == 25 else 12), 65, EDGE, 1.5)
        cutter(img, 80, 45)
        if kind == 1:
            for a in range(0, 360, 90):
                t = math.radians(a)
                img.dot(145 + 8 * math.cos(t), 25 + 8 * math.sin(t), PATH, 1.5)
        else:
            for a in range(0, 330, 6):
                t = math.radians(a)
                img.dot(145 + 8 * math.cos(t), 25 + 8 * math.sin(t), PATH, 0.9)
    else:  # milling and turning: a turned part with a side tool
        img.fill(20, 50, 120, 80, PLATE)
        img.rect(20, 50, 120, 80, EDGE)
        img.fill(120, 58, 140, 72, PLATE)
        img.rect(120, 58, 140, 72, EDGE)
        img.fill(70, 82, 100, 96, TOOL)
        img.rect(70, 82, 100, 96, EDGE)
    return img


def stock(kind):
    img = Image()
    if kind == "Box":
        img.fill(40, 50, 120, 90, PLATE)
        img.rect(40, 50, 120, 90, EDGE)
        img.line(40, 50, 60, 30, EDGE)
        img.line(120, 50, 140, 30, EDGE)
        img.line(120, 90, 140, 70, EDGE)
        img.line(60, 30, 140, 30, EDGE)
        img.line(140, 30, 140, 70, EDGE)
    elif kind == "Cylinder":
        for y in range(40, 91):
            for x in range(30, 131):
                if ((x - 80) / 50) ** 2 + ((y - 65) / 25) ** 2 <= 1:
                    img.px[y][x] = PLATE
        for a in range(0, 360, 2):
            t = math.radians(a)
            img.dot(80 + 50 * math.cos(t), 65 + 25 * math.sin(t), EDGE)
    else:  # no stock: a dashed outline only
        img.rect(40, 40, 120, 90, EDGE, dash=3)
    return img


def origin_grid():
    img = Image()
    plate(img, 30, 20, 130, 100)
    for row in range(3):
        for col in range(3):
            img.dot(30 + col * 50, 100 - row * 40, PATH, 3.5)
    return img


def glyph(ok):
    img = Image()
    if ok:
        img.line(50, 65, 72, 88, PATH, 4)
        img.line(72, 88, 115, 35, PATH, 4)
    else:
        img.line(45, 60, 110, 60, PATH, 4)
        img.line(90, 38, 112, 60, PATH, 4)
        img.line(90, 82, 112, 60, PATH, 4)
    return img


def main():
    out = os.path.join("resources", "Img")
    os.makedirs(out, exist_ok=True)
    for kind in range(4):
        job(kind).save(os.path.join(out, f"JobType{kind}.png"))
    stock("None").save(os.path.join(out, "ImgNoStock.png"))
    stock("Box").save(os.path.join(out, "ImgStockBox.png"))
    stock("Cylinder").save(os.path.join(out, "ImgStockCylinder.png"))
    origin_grid().save(os.path.join(out, "ImgStockOriginGrid.png"))
    glyph(False).save(os.path.join(out, "BtnRight.png"))
    glyph(True).save(os.path.join(out, "BtnOk.png"))


if __name__ == "__main__":
    main()
