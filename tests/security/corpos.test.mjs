// Bodies sent to the portal alone on its port, on the demo company, as attackers once sent them to fill its room for
// the files being received: while each attack runs, a logged-in employee reloads his home and the demo's candidate
// sends a photo of 16 MB at 100 KB/s on his résumé, which must be stored (support/ataque.mjs). Whoever holds the most
// gives way: bodies framed to cost the server far more than they carry are refused at once, clients holding many
// bodies give up their oldest for a person's one, and a person's one large photo is never "the heaviest" while bodies
// that stopped coming hold their bytes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readlinkSync, statSync, watch } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { emFaixas, jogarAtaque, portalComEmpregado } from './support/ataque.mjs';
import { fotoDoCandidato } from './support/candidato.mjs';
import { abrirSessao, conectar, esperar, status } from './support/rede.mjs';

let empresa;
let servidor;
let porta;
let empregado;

portalComEmpregado((portal) => ({ empresa, servidor, porta, empregado } = portal));

// The photo of a phone's camera, sent over a link of 100 KB/s: 160 seconds.
const fotoGrande = () => fotoDoCandidato(servidor, empresa, '127.0.0.3', { tamanho: 16_000_000, ritmo: 100_000 });

// The bytes the server holds on disk for the bodies it is receiving: the files it has open in its folder of uploads.
function bytesRecebendo() {
    let bytes = 0;
    for (const fd of readdirSync(`/proc/${servidor.pid}/fd`)) {
        try {
            const caminho = readlinkSync(`/proc/${servidor.pid}/fd/${fd}`);
            if (caminho.includes('/quorinax-envios-')) bytes += statSync(caminho).size;
        } catch {
            // closed meanwhile
        }
    }
    return bytes;
}

// Resolves once `pronto()` holds, looked at again at each write the kernel reports in the server's folder of uploads.
function quandoNosEnvios(pronto) {
    const pasta = readdirSync(tmpdir()).find((nome) => nome.startsWith(`quorinax-envios-${servidor.pid}-`));
    assert.ok(pasta, 'o servidor não tem pasta de envios');
    return new Promise((resolve) => {
        const vigia = watch(join(tmpdir(), pasta), () => pronto() && (vigia.close(), resolve()));
        if (pronto()) {
            vigia.close();
            resolve();
        }
    });
}

// The start of a post of a file as the portal's form sends it, showing the form token of an anonymous session of the
// address (a first visit gives one): its head (a length, or chunks) and the first bytes of the body.
async function comecoDoEnvio(origem, { tamanho = 0 } = {}) {
    const sessao = await abrirSessao(servidor.url, origem);
    const inicio = `--XX\r\nContent-Disposition: form-data; name="qx_csrf"\r\n\r\n${sessao.csrf}\r\n` +
        '--XX\r\nContent-Disposition: form-data; name="ABRIRARQUIVO"; filename="a.jpg"\r\n' +
        'Content-Type: image/jpeg\r\n\r\n';
    const corpo = inicio + 'x'.repeat(2048 - inicio.length);
    const cabecalho = `POST / HTTP/1.1\r\nHost: a\r\nCookie: ${sessao.cookie}\r\n` +
        'Content-Type: multipart/form-data; boundary=XX\r\n' +
        (tamanho ? `Content-Length: ${tamanho}\r\n\r\n` : 'Transfer-Encoding: chunked\r\n\r\n');
    return tamanho ? cabecalho + corpo : `${cabecalho}${corpo.length.toString(16)}\r\n${corpo}\r\n`;
}

// Sends 520 bytes a second on the connection until the attack stops or the server closes it.
async function pingar(alvo, c) {
    const fechou = c.resposta.then(() => true);
    while (!alvo.parar() && !(await Promise.race([fechou, esperar(1000).then(() => false)])))
        await c.escrever('x'.repeat(520));
}

test('4 bodies in chunks from one address, each a byte of content behind 4,000 bytes of extension', { timeout: 600000 }, async () => {
    const origem = '127.0.3.1';
    const recusas = [];
    let semRecusa = 0;
    let pico = 0;
    const amostras = setInterval(() => (pico = Math.max(pico, bytesRecebendo())), 50);
    const inchado = `1;${'e'.repeat(4000)}\r\nx\r\n`.repeat(16);
    let comecados = 0;
    try {
        await jogarAtaque(servidor, 'QXSID=' + empregado.cookie, {
            nome: 'pedaços inchados',
            durante: fotoGrande,
            ataque: (alvo, emCurso) =>
                emFaixas(alvo, 4, async () => {
                    const c = conectar(porta, origem);
                    try {
                        await c.aberta;
                        await c.escrever(await comecoDoEnvio(origem));
                    } catch {
                        c.fechar();
                        return;
                    }
                    if (++comecados === 4) emCurso();
                    // Up to 16 MB of framing, or until the server answers. (A write the system takes at once ends
                    // without a turn of the event loop, in which the answer would be read: each waits for one.)
                    let enviados = 0;
                    for (; enviados < 16e6 && !c.respondeu() && !c.socket.destroyed; enviados += inchado.length) {
                        await c.escrever(inchado);
                        await new Promise((resolve) => setImmediate(resolve));
                    }
                    if (enviados >= 16e6) semRecusa++;
                    c.socket.end();
                    // (An answer the server's reset overtook shows no status.)
                    const s = status(await c.resposta);
                    if (s) recusas.push(s);
                }),
        });
    } finally {
        clearInterval(amostras);
    }
    console.log(`respostas: ${recusas.join(' ')}; ${semRecusa} sem resposta; no disco, no máximo ${pico} bytes`);
    assert.equal(semRecusa, 0, 'corpos inchados que o servidor recebeu até o fim');
    // (403: the attacker's own oldest sessions gave their places to its newer ones, whose forms these were.)
    assert.ok(recusas.filter((s) => s === 400).length >= 4 && recusas.every((s) => s === 400 || s === 403),
        'corpos inchados sem a recusa: ' + recusas);
    // The candidate's photo at most, twice for a moment (its body, and its file taken out of it), and nothing of the
    // framing.
    assert.ok(pico <= 33_000_000, `os corpos recebidos chegaram a ${pico} bytes no disco`);
});

test('250 addresses with 4 bodies each at 520 bytes a second, and a candidate\'s photo stored meanwhile', { timeout: 600000 }, async () => {
    const enderecos = Array.from({ length: 250 }, (_, i) => `127.4.${1 + Math.floor(i / 200)}.${1 + (i % 200)}`);
    let comecados = 0;
    await jogarAtaque(servidor, 'QXSID=' + empregado.cookie, {
        nome: '1.000 envios a 520 B/s',
        durante: fotoGrande,
        ataque: async (alvo, emCurso) => {
            const conexoes = [];
            await Promise.all(enderecos.map(async (origem) => {
                for (let i = 0; i < 4; i++) {
                    const c = conectar(porta, origem);
                    conexoes.push(c);
                    try {
                        await c.aberta;
                        await c.escrever(await comecoDoEnvio(origem, { tamanho: 16_000_000 }));
                    } catch {
                        continue;
                    }
                    if (++comecados === 1000) emCurso();
                }
            }));
            // Some refused as they came (the room full of their own address's): the attack is then all it can be.
            emCurso();
            await Promise.all(conexoes.map((c) => pingar(alvo, c)));
            conexoes.forEach((c) => c.fechar());
        },
    });
});

// Each body states 15 MiB, less than the candidate's photo, and sends all of it but its last 64 KiB, as fast as the
// server takes it; then it stops, and holds what it sent until its deadline (hours, at the minimum rate). Together
// they hold all but some megabytes of the room of the bodies' bytes.
test('68 addresses each holding one body of 15 MiB on disk, and a candidate\'s 16 MB photo stored meanwhile', { timeout: 600000 }, async () => {
    const MIB = 1024 * 1024;
    const enviado = 15 * MIB - 64 * 1024;
    await jogarAtaque(servidor, 'QXSID=' + empregado.cookie, {
        nome: '68 corpos de 15 MiB parados',
        durante: fotoGrande,
        ataque: async (alvo, emCurso) => {
            const conexoes = [];
            const bloco = 'y'.repeat(MIB);
            await Promise.all(Array.from({ length: 68 }, async (_, a) => {
                const origem = `127.5.0.${a + 1}`;
                const c = conectar(porta, origem);
                conexoes.push(c);
                try {
                    await c.aberta;
                    await c.escrever(await comecoDoEnvio(origem, { tamanho: 15 * MIB }));
                    for (let i = 0; i < 14; i++) await c.escrever(bloco);
                    await c.escrever(bloco.slice(0, enviado - 14 * MIB - 2048));
                } catch {
                    // refused
                }
            }));
            // Once the server has written what they sent.
            await quandoNosEnvios(() => bytesRecebendo() >= 68 * enviado);
            emCurso();
            await alvo.parado;
            conexoes.forEach((c) => c.fechar());
        },
    });
});
