// Small files the browser tests send through the pages' uploaders, built in memory.
import { deflateSync } from 'node:zlib';

// A small PNG, of one colour or drawn pixel by pixel.
export function png(largura, altura, cor) {
    // One colour, or the colour of each pixel (x, y).
    const corDe = typeof cor === 'function' ? cor : () => cor;
    const crcTabela = Array.from({ length: 256 }, (_, n) => {
        let c = n;
        for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        return c >>> 0;
    });
    const crc = (buf) => {
        let c = 0xffffffff;
        for (const byte of buf) c = crcTabela[(c ^ byte) & 0xff] ^ (c >>> 8);
        return (c ^ 0xffffffff) >>> 0;
    };
    const bloco = (tipo, dados) => {
        const tamanho = Buffer.alloc(4);
        tamanho.writeUInt32BE(dados.length);
        const corpo = Buffer.concat([Buffer.from(tipo, 'ascii'), dados]);
        const soma = Buffer.alloc(4);
        soma.writeUInt32BE(crc(corpo));
        return Buffer.concat([tamanho, corpo, soma]);
    };
    const cabecalho = Buffer.alloc(13);
    cabecalho.writeUInt32BE(largura, 0);
    cabecalho.writeUInt32BE(altura, 4);
    cabecalho[8] = 8;
    cabecalho[9] = 2;
    const linhas = [];
    for (let y = 0; y < altura; y++) {
        linhas.push(Buffer.from([0]));
        for (let x = 0; x < largura; x++) linhas.push(Buffer.from(corDe(x, y)));
    }
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        bloco('IHDR', cabecalho),
        bloco('IDAT', deflateSync(Buffer.concat(linhas))),
        bloco('IEND', Buffer.alloc(0)),
    ]);
}

// A PDF of that many bytes: its header, filler and its end mark (the portal keeps only what starts "%PDF-").
export function pdf(tamanho) {
    const inicio = '%PDF-1.4\n', fim = '\n%%EOF\n';
    return Buffer.from(inicio + 'x'.repeat(tamanho - inicio.length - fim.length) + fim);
}
