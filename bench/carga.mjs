// What the load scripts share: running tasks with a bounded number in flight, percentiles of their times, and a
// browser session's requests.
import http from 'node:http';

// Runs the tasks with at most `concorrencia` in flight and answers their results in the tasks' order.
export async function emParalelo(tarefas, concorrencia) {
    const resultados = new Array(tarefas.length);
    let proxima = 0;
    const trabalhador = async () => {
        while (proxima < tarefas.length) {
            const i = proxima++;
            resultados[i] = await tarefas[i]();
        }
    };
    await Promise.all(Array.from({ length: concorrencia }, trabalhador));
    return resultados;
}

export function percentil(valores, p) {
    const v = [...valores].sort((a, b) => a - b);
    return v[Math.min(v.length - 1, Math.floor((p / 100) * v.length))];
}

// A request of a browser session ({ origem, cookie, csrf }) to the server at `url`: a GET, or a POST of the form
// fields with the session's form token. The session keeps the id the portal gives it (a login renews it).
export function pedirNaSessao(url, metodo, caminho, campos, sessao) {
    return new Promise((resolve, reject) => {
        const corpo = campos ? new URLSearchParams({ qx_csrf: sessao.csrf, ...campos }).toString() : undefined;
        const headers = {};
        if (corpo) {
            headers['content-type'] = 'application/x-www-form-urlencoded';
            headers['content-length'] = Buffer.byteLength(corpo);
        }
        if (sessao.cookie) headers.cookie = 'QXSID=' + sessao.cookie;
        const req = http.request({ host: url.hostname, port: url.port, path: caminho, method: metodo, headers,
            agent: false, localAddress: sessao.origem }, (res) => {
            const partes = [];
            res.on('data', (d) => partes.push(d));
            res.on('end', () => {
                const cookie = /QXSID=([0-9a-f]+)/.exec(String(res.headers['set-cookie'] ?? ''))?.[1];
                if (cookie) sessao.cookie = cookie;
                resolve({ status: res.statusCode, headers: res.headers, corpo: Buffer.concat(partes).toString() });
            });
        });
        req.on('error', reject);
        req.end(corpo);
    });
}
