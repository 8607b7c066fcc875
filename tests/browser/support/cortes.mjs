// What a reader finds cut on a form, read from what the browser draws: a select whose shown choice does not fit
// inside it (its padding and arrow taken off) and, for the selects named in `todasAsOpcoes` (the system's own value
// lists, such as the states), any of its choices; and a label that overflows its own box, its column or the panel
// (fieldset or .panel) it stands in. Empty when every text can be read whole.

// The width chromium keeps for a select's arrow beside its text, in CSS pixels.
const SETA = 20;

export function textosCortados(page, { seletor = '#content', todasAsOpcoes = [] } = {}) {
    return page.evaluate(({ seletor, seta, todasAsOpcoes }) => {
        const problemas = [];
        const regua = document.createElement('canvas').getContext('2d');
        const larguraDoTexto = (texto, el) => {
            const s = getComputedStyle(el);
            regua.font = `${s.fontStyle} ${s.fontWeight} ${s.fontSize} ${s.fontFamily}`;
            return regua.measureText(texto).width;
        };
        // Elements clipped to a pixel (Bootstrap's sr-only labels, the select a select2 box stands in for) are hidden
        // on purpose: what the reader sees of them is elsewhere or nothing.
        const visivel = (el) => {
            const r = el.getBoundingClientRect();
            return r.width > 1 && r.height > 1 && getComputedStyle(el).visibility === 'visible';
        };
        const fora = (r, caixa) => r.left < caixa.left - 1 || r.right > caixa.right + 1;
        const px = (n) => Math.round(n);
        for (const raiz of document.querySelectorAll(seletor)) {
            for (const select of raiz.querySelectorAll('select')) {
                if (!visivel(select)) continue;
                const opcoes = todasAsOpcoes.includes(select.id) ? [...select.options]
                    : select.selectedIndex >= 0 ? [select.options[select.selectedIndex]] : [];
                const s = getComputedStyle(select);
                const util = select.clientWidth - parseFloat(s.paddingLeft) - parseFloat(s.paddingRight) - seta;
                for (const opcao of opcoes) {
                    const texto = opcao.text.trim();
                    const largura = larguraDoTexto(texto, select);
                    if (largura > util)
                        problemas.push(`${select.id}: "${texto}" cortado (${px(largura)} px em ${px(util)} px)`);
                }
            }
            for (const rotulo of raiz.querySelectorAll('label')) {
                if (!visivel(rotulo) || !rotulo.textContent.trim()) continue;
                const texto = rotulo.textContent.trim();
                const r = rotulo.getBoundingClientRect();
                const alcance = document.createRange();
                alcance.selectNodeContents(rotulo);
                const lido = alcance.getBoundingClientRect();
                const coluna = rotulo.closest('[class*="col-"], .form-group');
                const painel = rotulo.closest('fieldset, .panel');
                if (rotulo.scrollWidth > rotulo.clientWidth + 1 && getComputedStyle(rotulo).overflow !== 'visible')
                    problemas.push(`rótulo "${texto}": cortado dentro da própria caixa`);
                else if (coluna && fora(lido, coluna.getBoundingClientRect()))
                    problemas.push(`rótulo "${texto}": passa da sua coluna [${px(lido.left)}, ${px(lido.right)}] em ` +
                        `[${px(coluna.getBoundingClientRect().left)}, ${px(coluna.getBoundingClientRect().right)}]`);
                else if (painel && fora(r.width ? lido : r, painel.getBoundingClientRect()))
                    problemas.push(`rótulo "${texto}": passa do painel`);
            }
        }
        return problemas;
    }, { seletor, seta: SETA, todasAsOpcoes });
}
