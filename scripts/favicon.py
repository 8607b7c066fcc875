#!/usr/bin/env python3
"""Draws the portal's icon, files/img/favicon.ico: a white "Q" on a rounded teal square, 16 and 32 pixels.

The icon is drawn here rather than kept only as a binary so that it can be changed by changing this file:
    python3 scripts/favicon.py
"""
import math
import os
import struct

FUNDO = (0x1F, 0x6F, 0x78)  # teal
LETRA = (0xFF, 0xFF, 0xFF)


def cobertura(tamanho, x, y):
    """What part of the pixel (x, y) each shape covers, by 4x4 supersampling: (square, letter)."""
    quadrado = letra = 0
    for sy in range(4):
        for sx in range(4):
            u = (x + (sx + 0.5) / 4) / tamanho  # 0..1 across the icon
            v = (y + (sy + 0.5) / 4) / tamanho
            # rounded square, corner radius 0.18
            dx = max(abs(u - 0.5) - 0.32, 0)
            dy = max(abs(v - 0.5) - 0.32, 0)
            if dx * dx + dy * dy <= 0.18 * 0.18:
                quadrado += 1
                # the ring of the Q
                r = math.hypot(u - 0.48, v - 0.47)
                anel = 0.19 <= r <= 0.31
                # its tail, a short stroke down to the right
                t = ((u - 0.55) + (v - 0.62)) / 2
                dist = abs((u - 0.55) - (v - 0.62)) / math.sqrt(2)
                cauda = 0 <= t <= 0.17 and dist <= 0.055
                if anel or cauda:
                    letra += 1
    return quadrado / 16, letra / 16


def imagem(tamanho):
    """A 32-bit BMP (as an icon holds it: double height, bottom-up rows, then the AND mask)."""
    linhas = []
    for y in reversed(range(tamanho)):
        linha = b""
        for x in range(tamanho):
            quadrado, letra = cobertura(tamanho, x, y)
            cor = [round(f * (1 - letra / max(quadrado, 1e-9)) + l * (letra / max(quadrado, 1e-9)))
                   for f, l in zip(FUNDO, LETRA)] if quadrado else [0, 0, 0]
            linha += bytes((cor[2], cor[1], cor[0], round(255 * quadrado)))
        linhas.append(linha)
    cabecalho = struct.pack("<IiiHHIIiiII", 40, tamanho, tamanho * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    mascara = bytes(((tamanho + 31) // 32) * 4 * tamanho)  # all visible: the alpha channel decides
    return cabecalho + b"".join(linhas) + mascara


def main():
    tamanhos = (16, 32)
    imagens = [imagem(t) for t in tamanhos]
    saida = struct.pack("<HHH", 0, 1, len(tamanhos))
    deslocamento = 6 + 16 * len(tamanhos)
    for t, dados in zip(tamanhos, imagens):
        saida += struct.pack("<BBBBHHII", t, t, 0, 0, 1, 32, len(dados), deslocamento)
        deslocamento += len(dados)
    saida += b"".join(imagens)
    destino = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "files", "img", "favicon.ico")
    with open(destino, "wb") as arquivo:
        arquivo.write(saida)


if __name__ == "__main__":
    main()
