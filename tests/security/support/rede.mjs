// What the attack scripts send: HTTP requests and raw bytes from a loopback address of their choice, so that the
// attacker and a normal client reach the server from different addresses, as they would on a network.
import { readFileSync, readdirSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';

// The attacker's address changes at every test (`novoAtacante`, support/ordem.mjs): what an attack leaves counted
// against its address on the server (connections it has not yet let go of) is then never the next test's. The normal
// client keeps its address, on which the load tests' client thread holds its session.
export let ATACANTE = '127.0.0.1';
export const CLIENTE = '127.0.0.2';
let atacantes = 0;

export function novoAtacante() {
    atacantes++;
    ATACANTE = `127.0.${1 + Math.floor(atacantes / 250)}.${1 + (atacantes % 250)}`;
    return ATACANTE;
}

// One request on a connection of its own; resolves with the status, the headers, the body and the time it took. With
// `ritmo` (bytes a second) the body goes out at that rate, a tenth of a second's worth at a time, as a slow link sends
// it; the guard `prazo` then counts from its last byte.
export function pedir(url, { method = 'GET', headers = {}, body = null, origem = CLIENTE, prazo = 15000, ritmo = 0 } = {}) {
    return new Promise((resolve, reject) => {
        const inicio = performance.now();
        const req = http.request(url, { method, headers, localAddress: origem, agent: false }, (res) => {
            const partes = [];
            res.on('data', (d) => partes.push(d));
            res.on('end', () =>
                resolve({
                    status: res.statusCode,
                    headers: res.headers,
                    body: Buffer.concat(partes),
                    ms: performance.now() - inicio,
                }),
            );
            res.on('error', reject);
        });
        req.on('error', reject);
        const guardar = () => req.setTimeout(prazo, () => req.destroy(new Error('sem resposta em ' + prazo + ' ms: ' + url)));
        if (!body || !ritmo) {
            guardar();
            if (body) req.write(body);
            req.end();
            return;
        }
        const pedaco = Math.max(1, Math.round(ritmo / 10));
        let enviados = 0;
        const proximo = () => {
            if (req.destroyed) return;
            req.write(body.subarray(enviados, enviados + pedaco));
            enviados += pedaco;
            if (enviados < body.length) setTimeout(proximo, 100);
            else {
                guardar();
                req.end();
            }
        };
        proximo();
    });
}

// A connection that sends raw bytes. `resposta` resolves with whatever the server sent when it closes (or with
// what arrived so far, when the connection was reset), and `status` reads the status code from it.
export function conectar(porta, origem = ATACANTE) {
    const socket = net.connect({ host: '127.0.0.1', port: porta, localAddress: origem });
    socket.on('error', () => {});
    const partes = [];
    socket.on('data', (d) => partes.push(d));
    const resposta = new Promise((resolve) => socket.on('close', () => resolve(Buffer.concat(partes).toString('latin1'))));
    const aberta = new Promise((resolve, reject) => {
        socket.once('connect', resolve);
        socket.once('error', reject);
    });
    return {
        socket,
        aberta,
        resposta,
        respondeu: () => partes.length > 0,
        escrever: (texto) => new Promise((resolve) => (socket.destroyed ? resolve() : socket.write(texto, () => resolve()))),
        fechar: () => socket.destroy(),
    };
}

export function status(resposta) {
    const m = /^HTTP\/1\.1 (\d{3})/.exec(resposta);
    return m ? Number(m[1]) : 0;
}

// Sends a whole request on a connection of its own and resolves with the server's answer.
export async function cru(porta, texto, origem = ATACANTE) {
    const conexao = conectar(porta, origem);
    await conexao.aberta;
    await conexao.escrever(texto);
    return conexao.resposta;
}

// Resolves once the server has read everything a connection (of `conectar`) sent it so far: the server's end of it, in
// the system's table of TCP sockets, has nothing left in its receive queue.
export async function lidoPeloServidor(porta, conexao) {
    const hex = (n) => n.toString(16).toUpperCase().padStart(4, '0');
    const pontas = new RegExp(`^\\s*\\d+: [0-9A-F]+:${hex(porta)} [0-9A-F]+:${hex(conexao.socket.localPort)} \\w+ [0-9A-F]+:([0-9A-F]+)`, 'm');
    for (;;) {
        const linha = pontas.exec(readFileSync('/proc/net/tcp', 'latin1'));
        if (linha && parseInt(linha[1], 16) === 0) return;
        await esperar(10);
    }
}

// The resident memory of a process, in bytes.
export function memoria(pid) {
    const m = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
    return Number(m[1]) * 1024;
}

// How many files (sockets among them) a process holds open.
export function descritores(pid) {
    return readdirSync(`/proc/${pid}/fd`).length;
}

// The session cookie, the form token and the page a browser would get on its first visit.
export async function abrirSessao(url, origem = CLIENTE) {
    const pagina = await pedir(url + '/', { origem });
    const cookie = String(pagina.headers['set-cookie']).split(';')[0];
    const csrf = /name="qx_csrf" value="([0-9a-f]+)"/.exec(pagina.body.toString())[1];
    return { cookie, csrf, pagina };
}

// Posts an event of the session's page, as the page's form does.
export function evento(url, sessao, controle, origem = CLIENTE) {
    const corpo = new URLSearchParams({ qx_csrf: sessao.csrf, qx_control: controle, qx_event: 'click' }).toString();
    return pedir(url + '/', {
        method: 'POST',
        origem,
        headers: {
            cookie: sessao.cookie,
            'content-type': 'application/x-www-form-urlencoded',
            'content-length': Buffer.byteLength(corpo),
        },
        body: corpo,
    });
}

// A browser over plain HTTP from one address: it keeps the session cookie the portal gives (and renews), any other
// cookie it is given (a proxy's route) and the hidden fields of the page it was last answered (the form token, the page's number, the login page's name), posts
// them with every event as the page's form does, with the headers a browser adds to a post of the page's own origin,
// and follows redirects. `pedir` posts the page's event (`campos`) or opens the path; `enviar` posts a file as the
// page's form does. Both answer the last response, whose page is kept in `html`.
export function navegador(url, origem) {
    const s = { cookie: null, outros: new Map(), ocultos: {}, html: '' };
    const guardar = (resposta) => {
        for (const linha of [resposta.headers['set-cookie'] ?? []].flat()) {
            const m = /^([^=;\s]+)=([^;]*)/.exec(linha);
            if (m?.[1] === 'QXSID') s.cookie = m[2];
            else if (m) s.outros.set(m[1], m[2]);
        }
        s.html = resposta.body.toString();
        for (const nome of ['qx_csrf', 'qx_pagina', 'qx_login']) {
            const m = new RegExp(`name="${nome}" value="([^"]*)"`).exec(s.html);
            if (m) s.ocultos[nome] = m[1];
            else if (nome === 'qx_login' && /name="qx_csrf"/.test(s.html)) delete s.ocultos[nome];
        }
    };
    const enviarSeguindo = async (caminho, corpo = null, tipo = null, ritmo = 0) => {
        for (let saltos = 0; ; saltos++) {
            const biscoitos = [...s.outros].map(([nome, valor]) => `${nome}=${valor}`);
            if (s.cookie) biscoitos.push('QXSID=' + s.cookie);
            const headers = biscoitos.length ? { cookie: biscoitos.join('; ') } : {};
            if (corpo)
                Object.assign(headers, {
                    origin: url, 'sec-fetch-site': 'same-origin', 'content-type': tipo, 'content-length': corpo.length,
                });
            const metodo = corpo ? 'POST' : 'GET';
            const resposta = await pedir(url + caminho, { method: metodo, origem, headers, body: corpo, ritmo });
            guardar(resposta);
            const destino = resposta.headers.location;
            if (![301, 302, 303].includes(resposta.status) || !destino || saltos > 3) return resposta;
            const alvo = new URL(destino, url);
            caminho = alvo.pathname + alvo.search;
            corpo = null;
        }
    };
    s.pedir = (campos = null, caminho = '/') => {
        if (!campos) return enviarSeguindo(caminho);
        const corpo = new URLSearchParams({ ...s.ocultos, qx_event: 'click', ...campos }).toString();
        return enviarSeguindo(caminho, Buffer.from(corpo), 'application/x-www-form-urlencoded');
    };
    // `ritmo`, when given, is the rate the form goes out at (see pedir).
    s.enviar = (campos, campoArquivo, nome, bytes, ritmo = 0) => {
        const fronteira = '----qxnavegador' + Date.now();
        const partes = Object.entries({ ...s.ocultos, qx_event: 'click', ...campos }).map(([k, v]) =>
            Buffer.from(`--${fronteira}\r\nContent-Disposition: form-data; name="${k}"\r\n\r\n${v}\r\n`));
        const corpo = Buffer.concat([
            ...partes,
            Buffer.from(`--${fronteira}\r\nContent-Disposition: form-data; name="${campoArquivo}"; ` +
                `filename="${nome}"\r\nContent-Type: application/octet-stream\r\n\r\n`),
            bytes,
            Buffer.from(`\r\n--${fronteira}--\r\n`),
        ]);
        return enviarSeguindo('/', corpo, 'multipart/form-data; boundary=' + fronteira, ritmo);
    };
    return s;
}

export const esperar = (ms) => new Promise((r) => setTimeout(r, ms));
