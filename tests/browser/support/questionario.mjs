// A questionnaire drawn in a page as a person meets it: answering what it asks, and whether its questions can be read
// and its answers reached.
import { aguardarResposta } from './sessao.mjs';

// Answers the questionnaire on the page: the first grade, the first option of each objective question and the first
// box of the multiple-choice one.
export async function responderQuestionario(page, nota) {
    const corpo = page.locator('#questCorpo');
    const grade = corpo.locator('input[type=text]:not([disabled])').first();
    if (await grade.count()) {
        await grade.fill(nota);
        await aguardarResposta(page, () => grade.press('Tab'));
    }
    const nomes = await corpo.evaluate((el) => [...new Set([...el.querySelectorAll(
        'input[type=radio]:not([disabled])')].map((i) => i.name))]);
    // An option sends its event only where it counts in the running result (an evaluation, not a survey).
    for (const nome of nomes) {
        const opcao = corpo.locator(`label:has(input[name="${nome}"])`).first();
        const comEvento = await page.evaluate((n) => typeof window[n + '_onclick'] === 'function', nome);
        await (comEvento ? aguardarResposta(page, () => opcao.click()) : opcao.click());
    }
    const caixa = corpo.locator('label:has(input[type=checkbox]:not([disabled]))').first();
    if (await caixa.count()) await caixa.click();
}

// What a reader finds wrong with the questionnaires inside `seletor`, read from what the browser draws: each question
// text that is missing, hidden, cut by its panel or below a contrast of 4.5:1 with what is painted behind it, and each
// answer control that lies outside its panel (the category's fieldset, the questionnaire and the window). Empty when
// everything can be read and reached; it fails as well when no question is found.
export function problemasDeLeitura(page, seletor = '#questCorpo') {
    return page.evaluate((seletor) => {
        const problemas = [];
        const canal = (c) => {
            const v = c / 255;
            return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
        };
        const luminancia = ([r, g, b]) => 0.2126 * canal(r) + 0.7152 * canal(g) + 0.0722 * canal(b);
        const rgba = (texto) => {
            const n = texto.match(/[\d.]+/g)?.map(Number) ?? [0, 0, 0, 0];
            return [n[0], n[1], n[2], n.length > 3 ? n[3] : 1];
        };
        const sobre = ([r, g, b, a], [fr, fg, fb]) => [r * a + fr * (1 - a), g * a + fg * (1 - a), b * a + fb * (1 - a)];
        // The colour painted behind an element: its own background and its ancestors', over the white page.
        const fundo = (el) => {
            const camadas = [];
            for (let e = el; e; e = e.parentElement) {
                const cor = rgba(getComputedStyle(e).backgroundColor);
                if (cor[3] > 0) camadas.push(cor);
                if (cor[3] >= 1) break;
            }
            return camadas.reduceRight((abaixo, cor) => sobre(cor, abaixo), [255, 255, 255]);
        };
        const contraste = (el) => {
            const estilo = getComputedStyle(el);
            const atras = fundo(el);
            const texto = sobre(rgba(estilo.color), atras);
            const [a, b] = [luminancia(texto), luminancia(atras)].sort((x, y) => y - x);
            return (a + 0.05) / (b + 0.05) * Math.min(1, Number(estilo.opacity));
        };
        const dentro = (r, p) => r.left >= p.left - 1 && r.right <= p.right + 1;
        const descrever = (el) => `${el.id || el.name || el.tagName} "${(el.innerText || el.value || '').trim()}"`;
        const largura = document.documentElement.clientWidth;
        for (const raiz of document.querySelectorAll(seletor)) {
            if (!raiz.getClientRects().length) continue;
            const form = raiz.getBoundingClientRect();
            const perguntas = [...raiz.querySelectorAll('[id*="LBLPERGUNTA"], [id="LBLRESULTADO"]')]
                .filter((el) => el.getClientRects().length);
            if (!perguntas.length) problemas.push(`nenhuma pergunta em ${seletor}`);
            for (const el of perguntas) {
                const r = el.getBoundingClientRect();
                const painel = (el.closest('fieldset') ?? raiz).getBoundingClientRect();
                if (!el.innerText.trim() || r.width < 1 || r.height < 1 ||
                    getComputedStyle(el).visibility !== 'visible')
                    problemas.push(`${descrever(el)}: texto invisível`);
                else if (!dentro(r, painel) || !dentro(r, form) || r.left < 0 || r.right > largura)
                    problemas.push(`${descrever(el)}: texto cortado pelo painel`);
                const c = contraste(el);
                if (c < 4.5) problemas.push(`${descrever(el)}: contraste ${c.toFixed(2)}:1`);
            }
            for (const el of raiz.querySelectorAll('input:not([type=hidden]), textarea, select')) {
                if (!el.getClientRects().length) continue;
                const r = el.getBoundingClientRect();
                const painel = (el.closest('fieldset') ?? raiz).getBoundingClientRect();
                if (!dentro(r, painel) || !dentro(r, form) || r.left < 0 || r.right > largura)
                    problemas.push(`${el.id || el.name} (${el.type}): fora do painel ` +
                        `[${Math.round(r.left)}, ${Math.round(r.right)}] em [${Math.round(painel.left)}, ` +
                        `${Math.round(painel.right)}]`);
            }
        }
        return problemas;
    }, seletor);
}

// problemasDeLeitura on a desktop window (1366 px) and on a phone held upright (375 px), the window then put back.
export async function problemasNasLarguras(page, seletor) {
    const original = page.viewportSize();
    const problemas = [];
    for (const [largura, altura] of [[1366, 768], [375, 812]]) {
        await page.setViewportSize({ width: largura, height: altura });
        for (const p of await problemasDeLeitura(page, seletor)) problemas.push(`${largura} px: ${p}`);
    }
    await page.setViewportSize(original ?? { width: 1366, height: 768 });
    return problemas;
}
