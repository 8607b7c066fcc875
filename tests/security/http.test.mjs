// What an attacker on the network tried against the HTTP level of the server, replayed: each test fails if the
// attack works again.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { iniciarServidor } from '../browser/support/servidor.mjs';
import { ATACANTE, CLIENTE, abrirSessao, conectar, cru, evento, pedir, status } from './support/rede.mjs';
import { rodarEmOrdemSorteada, test } from './support/ordem.mjs';

let servidor;
let porta;
const ARQUIVO = '/files/vendor/jquery/jquery.min.js';

before(async () => {
    servidor = await iniciarServidor();
    porta = Number(new URL(servidor.url).port);
});

after(async () => {
    if (process.env.QX_LOG) console.log(servidor?.log());
    await servidor?.parar();
});

test('ranges: many overlapping ranges get the file once, a single range its bytes', async () => {
    const inteiro = await pedir(servidor.url + ARQUIVO);
    assert.equal(inteiro.status, 200);
    // 1.2 KB of ranges, each the whole file: once answered with the file repeated for each.
    const intervalos = 'bytes=' + Array(300).fill('0-').join(',');
    const muitos = await pedir(servidor.url + ARQUIVO, { headers: { range: intervalos }, origem: ATACANTE });
    assert.equal(muitos.status, 200);
    assert.equal(muitos.body.length, inteiro.body.length);

    const um = await pedir(servidor.url + ARQUIVO, { headers: { range: 'bytes=100-199' } });
    assert.equal(um.status, 206);
    assert.equal(um.headers['content-range'], `bytes 100-199/${inteiro.body.length}`);
    assert.deepEqual(um.body, inteiro.body.subarray(100, 200));

    const fora = await pedir(servidor.url + ARQUIVO, { headers: { range: `bytes=${inteiro.body.length}-` } });
    assert.equal(fora.status, 416);
});

test('ranges: a range does not spend a one-time file', async () => {
    const sessao = await abrirSessao(servidor.url);
    const pagina = await evento(servidor.url, sessao, 'LNKARQUIVOUNICO');
    const url = /id="LBLURL"[^>]*>([^<]+)</.exec(pagina.body.toString())[1];
    const parte = await pedir(servidor.url + url, { headers: { cookie: sessao.cookie, range: 'bytes=0-0' } });
    assert.equal(parte.status, 200);
    assert.equal(parte.body.toString(), '%PDF-1.4 teste');
});

test('headers: more than 100 lines or 32 KB are refused with 431, a flood included', async () => {
    const linhas = Array.from({ length: 101 }, (_, i) => `X-${i}: a\r\n`).join('');
    assert.equal(status(await cru(porta, `GET / HTTP/1.1\r\n${linhas}\r\n`)), 431);
    const grandes = Array.from({ length: 60 }, (_, i) => `X-${i}: ${'a'.repeat(600)}\r\n`).join('');
    assert.equal(status(await cru(porta, `GET / HTTP/1.1\r\n${grandes}\r\n`)), 431);

    // 60 MB of headers were once read whole; now the answer comes after the first 32 KB.
    const conexao = conectar(porta);
    await conexao.aberta;
    await conexao.escrever('GET / HTTP/1.1\r\n');
    const linha = `X-Flood: ${'a'.repeat(64 * 1024)}\r\n`;
    for (let enviados = 0; enviados < 60 * 1024 * 1024 && !conexao.respondeu() && !conexao.socket.destroyed;)
        enviados += linha.length, await conexao.escrever(linha);
    assert.equal(status(await conexao.resposta), 431);
});

test('framing: a length with chunks, or two different lengths, is refused with 400', async () => {
    const casos = [
        'POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n',
        'POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 4\r\nContent-Length: 40\r\n\r\nabcd',
        'POST / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n',
    ];
    for (const pedido of casos) assert.equal(status(await cru(porta, pedido)), 400, pedido);
});

test('slow clients: heads have a deadline, one address a connection cap, and others are still served', { timeout: 60000 }, async () => {
    const lentas = [];
    for (let i = 0; i < 40; i++) {
        const conexao = conectar(porta);
        await conexao.aberta;
        await conexao.escrever('GET / HTTP/1.1\r\nHost: a\r\n');
        lentas.push(conexao);
    }
    // The refused are answered at once and the ones let in only when their deadline ends: the first 24 answers are
    // the refusals, however long a busy machine takes to send them.
    const inicio = Date.now();
    const respostas = lentas.map((c) => c.resposta.then(status));
    const primeiras = await new Promise((resolve) => {
        const chegadas = [];
        for (const r of respostas) r.then((s) => chegadas.push(s) === 40 - 16 && resolve([...chegadas]));
    });
    for (const s of primeiras) assert.ok(s === 503 || s === 0, 'resposta ' + s);

    const normal = await pedir(servidor.url + '/', { origem: CLIENTE });
    assert.equal(normal.status, 200);

    // The ones let in wait for the rest of their heads for ten seconds, then are answered 408 and closed.
    const todas = await Promise.all(respostas);
    const admitidas = todas.filter((s) => s !== 503 && s !== 0);
    assert.ok(admitidas.length <= 16, `${admitidas.length} das 40 foram admitidas`);
    for (const s of admitidas) assert.equal(s, 408);
    assert.ok(Date.now() - inicio < 15000);
});

test('answers: a Content-Security-Policy that keeps the page out of frames, plugins and base changes', async () => {
    const pagina = await pedir(servidor.url + '/');
    const politica = pagina.headers['content-security-policy'] ?? '';
    for (const diretiva of ["frame-ancestors 'self'", "object-src 'none'", "base-uri 'none'"])
        assert.ok(politica.includes(diretiva), politica);
    // The listener's own refusals carry it too.
    const recusa = await cru(porta, 'GET / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n');
    assert.equal(status(recusa), 400);
    assert.match(recusa, /\r\nContent-Security-Policy: frame-ancestors 'self'/);
});

test('answers: HSTS only where the portal is configured on https', async () => {
    assert.equal((await pedir(servidor.url + ARQUIVO)).headers['strict-transport-security'], undefined);
    const pasta = mkdtempSync(join(tmpdir(), 'qx-https-'));
    const config = join(pasta, 'WebConfig.ini');
    writeFileSync(config, '[web]\nurlBase=https://portal.example\n');
    const https = await iniciarServidor({}, config);
    try {
        const resposta = await pedir(https.url + ARQUIVO);
        assert.equal(resposta.headers['strict-transport-security'], 'max-age=31536000');
    } finally {
        await https.parar();
        rmSync(pasta, { recursive: true, force: true });
    }
});

test('answers: the form posts to the portal whatever the Host header says', async () => {
    const pagina = await pedir(servidor.url + '/', { headers: { host: 'atacante.example' } });
    const html = pagina.body.toString();
    assert.match(html, /id="SubmitForm" action="\/"/);
    assert.doesNotMatch(html, /atacante\.example/);
});

rodarEmOrdemSorteada();
