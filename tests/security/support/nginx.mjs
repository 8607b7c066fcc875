// nginx on loopback with the repository's configuration (scripts/nginx/quorinax.conf), its upstreams naming the given
// processes' ports, in a folder of its own: never the system's nginx.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, watch, writeFileSync } from 'node:fs';
import net from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const RAIZ = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');

export const NGINX_INSTALADO = existsSync('/usr/sbin/nginx');

// A free loopback port.
export async function portaLivre() {
    const s = net.createServer().listen(0, '127.0.0.1');
    await new Promise((r) => s.once('listening', r));
    const porta = s.address().port;
    await new Promise((r) => s.close(r));
    return porta;
}

// It is ready when it has written its pid file, which it does after it listens: a probe connection to a port nobody
// listens on yet can connect to itself (the kernel may give it that very port as its own), which would both look like
// nginx and take the port from it. A port taken by another program between its choice and nginx's bind is chosen
// again. `conexoes` is its worker_connections (a client's connection and its connection to a process count one each).
export async function iniciarNginx(portas, { conexoes = 256 } = {}) {
    for (;;) {
        const pasta = mkdtempSync(join(tmpdir(), 'qx-nginx-'));
        const porta = await portaLivre();
        let site = readFileSync(join(RAIZ, 'scripts', 'nginx', 'quorinax.conf'), 'utf8');
        // The file's two processes stand on the ports 8081 and 8082, in the upstreams and in the routes' map.
        site = site.replace(/808([12])/g, (_, n) => String(portas[Number(n) - 1]));
        site = site.replace(/listen 80;/, `listen 127.0.0.1:${porta};`);
        writeFileSync(join(pasta, 'quorinax.conf'), site);
        writeFileSync(
            join(pasta, 'nginx.conf'),
            `daemon off;\nmaster_process off;\npid ${pasta}/nginx.pid;\nerror_log ${pasta}/error.log;\n` +
                `events { worker_connections ${conexoes}; }\n` +
                `http {\n    access_log off;\n` +
                ['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'].map((t) => `    ${t}_temp_path ${pasta}/${t};\n`).join('') +
                `    include ${pasta}/quorinax.conf;\n}\n`,
        );
        const vigia = watch(pasta);
        const escrito = new Promise((r) => vigia.on('change', (_, nome) => nome === 'nginx.pid' && r(true)));
        const proc = spawn('nginx', ['-p', pasta, '-c', join(pasta, 'nginx.conf'), '-e', join(pasta, 'error.log')], {
            stdio: ['ignore', 'ignore', 'pipe'],
        });
        let erros = '';
        proc.stderr.on('data', (d) => (erros += d));
        const terminou = new Promise((r) => proc.on('exit', r));
        const pronto = existsSync(join(pasta, 'nginx.pid')) || (await Promise.race([escrito, terminou.then(() => false)]));
        vigia.close();
        if (pronto) {
            return {
                url: `http://127.0.0.1:${porta}`,
                async parar() {
                    proc.kill('SIGTERM');
                    await terminou;
                    rmSync(pasta, { recursive: true, force: true });
                },
            };
        }
        const log = join(pasta, 'error.log');
        erros += existsSync(log) ? readFileSync(log, 'utf8') : '';
        rmSync(pasta, { recursive: true, force: true });
        if (!/Address already in use/.test(erros)) throw new Error('o nginx terminou: ' + erros);
    }
}
