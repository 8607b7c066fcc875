// A browser without a browser, for the tests that run several portal processes: it keeps its cookies and its page's
// form token, posts a page's events as the page's form does and follows the portal's redirects, over plain HTTP.
import { pedir } from '../../security/support/rede.mjs';

export class NavegadorHttp {
    // `origem`: the loopback address its requests come from.
    constructor(url, origem = '127.0.0.2') {
        this.url = url;
        this.origem = origem;
        this.cookies = new Map();
        this.csrf = '';
    }

    get cabecalhoCookie() {
        return [...this.cookies].map(([nome, valor]) => `${nome}=${valor}`).join('; ');
    }

    guardar(resposta) {
        const escritos = resposta.headers['set-cookie'] ?? [];
        for (const linha of escritos) {
            const [par] = linha.split(';');
            const igual = par.indexOf('=');
            this.cookies.set(par.slice(0, igual).trim(), par.slice(igual + 1).trim());
        }
        const texto = resposta.body.toString('utf8');
        const csrf = /name="qx_csrf" value="([0-9a-f]+)"/.exec(texto);
        if (csrf) this.csrf = csrf[1];
        return { status: resposta.status, headers: resposta.headers, texto };
    }

    // A GET of the path, following the portal's redirects.
    async abrir(caminho = '/') {
        let r = this.guardar(await pedir(this.url + caminho, { origem: this.origem, headers: { cookie: this.cabecalhoCookie } }));
        while (r.status === 302 || r.status === 303)
            r = this.guardar(
                await pedir(new URL(r.headers.location, this.url).href, {
                    origem: this.origem,
                    headers: { cookie: this.cabecalhoCookie },
                }),
            );
        return r;
    }

    // A click (or another event) on a control of the page, with the form's values.
    async evento(controle, campos = {}, evento = 'click') {
        const corpo = new URLSearchParams({ qx_csrf: this.csrf, qx_control: controle, qx_event: evento, ...campos }).toString();
        const r = this.guardar(
            await pedir(this.url + '/', {
                method: 'POST',
                origem: this.origem,
                headers: {
                    cookie: this.cabecalhoCookie,
                    'content-type': 'application/x-www-form-urlencoded',
                    'content-length': Buffer.byteLength(corpo),
                },
                body: corpo,
            }),
        );
        return r.status === 302 || r.status === 303 ? this.abrir(new URL(r.headers.location, this.url).pathname) : r;
    }

    // The employee login page's login, as the page posts it; answers the page that came back.
    entrarColaborador({ login, senha }) {
        return this.evento('LNKLOGIN', { TXTUSUARIOCOLABORADOR: login, TXTSENHACOLABORADOR: senha });
    }
}

// The text of the first message the page shows, or ''.
export function alerta(texto) {
    const m = /qx\.mensagem\(("(?:[^"\\]|\\.)*")/.exec(texto);
    return m ? JSON.parse(m[1]) : '';
}

// Whether the page is the employee's home.
export const naHome = (pagina) => pagina.status === 200 && pagina.texto.includes('LNKMENUHOMECOLABORADOR');
