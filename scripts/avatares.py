#!/usr/bin/env python3
"""Draws the portal's plain pictures: the placeholder of a person without a photo (small and large) and the employee
profile's cover band. Drawn here, like the favicon, so that a change is a change of this file:
    python3 scripts/avatares.py
"""
import os
import struct
import zlib

FUNDO = (0xCF, 0xD8, 0xDC)
FIGURA = (0x78, 0x90, 0x9C)


def png(caminho, largura, altura, pixel):
    linhas = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(largura)) for y in range(altura))

    def bloco(tipo, dados):
        return struct.pack(">I", len(dados)) + tipo + dados + struct.pack(">I", zlib.crc32(tipo + dados) & 0xFFFFFFFF)

    with open(caminho, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(bloco(b"IHDR", struct.pack(">IIBBBBB", largura, altura, 8, 2, 0, 0, 0)))
        f.write(bloco(b"IDAT", zlib.compress(linhas, 9)))
        f.write(bloco(b"IEND", b""))


def pessoa(tamanho):
    def pixel(x, y):
        u, v = x / tamanho, y / tamanho
        cabeca = (u - 0.5) ** 2 + (v - 0.38) ** 2 < 0.19 ** 2
        corpo = ((u - 0.5) / 0.36) ** 2 + ((v - 1.0) / 0.3) ** 2 < 1
        return FIGURA if cabeca or corpo else FUNDO

    return pixel


def capa(largura, altura):
    def pixel(x, y):
        t = x / largura
        return tuple(int(a + (b - a) * t) for a, b in zip((0x1F, 0x6F, 0x78), (0x7F, 0xB3, 0xBD)))

    return pixel


raiz = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "files")
png(os.path.join(raiz, "img", "avatars", "placeholder-user-mini.png"), 64, 64, pessoa(64))
png(os.path.join(raiz, "img", "avatars", "placeholder-user-big.png"), 160, 160, pessoa(160))
png(os.path.join(raiz, "kv9", "img", "superbox", "s1.png"), 600, 120, capa(600, 120))
