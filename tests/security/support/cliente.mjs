// The normal client of the load tests, on a thread of its own: it loads its page over and over, each time followed by
// the same page of the control server when there is one, posting both loads' times in milliseconds, until the flag it
// was given is set; a page that is not served, or that lacks the text `marca` when one is given, ends the thread with an
// error.
// On the tests' own thread the attack's sockets keep the event loop busy, and a page timed there would count that
// wait as the server's.
import { parentPort, workerData } from 'node:worker_threads';
import { CLIENTE, esperar, pedir } from './rede.mjs';

const { url, cookie, urlControle, cookieControle, marca, parar } = workerData;
async function carregar(endereco, biscoito) {
    const pagina = await pedir(endereco + '/', { origem: CLIENTE, headers: { cookie: biscoito } });
    if (pagina.status !== 200) throw new Error('a página respondeu ' + pagina.status);
    if (marca && !pagina.body.toString().includes(marca)) throw new Error('a página não é a esperada');
    return pagina.ms;
}
while (Atomics.load(parar, 0) === 0) {
    const ms = await carregar(url, cookie);
    const msControle = urlControle ? await carregar(urlControle, cookieControle) : undefined;
    parentPort.postMessage({ ms, msControle });
    await esperar(100);
}
