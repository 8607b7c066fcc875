// The manager's justification of a member's absent day in chromium on the demo company: from the team mirror's day
// link to a launch with a remark that brings the day back justified, and the headings of a refused launch.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import { entrarComoGestor } from './support/sessao.mjs';
import { aguardarMensagemQue } from './support/vigia.mjs';

describe('justificativa de ponto pelo gestor na empresa de demonstração', () => {
    const ambiente = empresaDemoDoBloco('TWebPrincipal');

    // The manager of two teams on his home; the alerts the pages raise are kept, and any script error fails.
    const entrar = () => entrarComoGestor(ambiente);

    // An event's answer is in place once the page script's busy mark is gone.
    async function ocioso(page) {
        await page.waitForFunction(() => !document.documentElement.classList.contains('qx-ocupado'));
    }
    async function escolher(page, seletor, valor) {
        await page.locator(seletor).selectOption(valor);
        await ocioso(page);
    }
    // The next message the page shows after the first `antes` (the test's own time limit ends a wait for none).
    const aguardarAlerta = (page, antes) => aguardarMensagemQue(page, () => true, antes);

    // The team mirror on the newest competence of the first member with an enabled absence link; answers that link.
    async function diaComFalta(page) {
        await page.locator('#LNKMENUESPELHOPONTOEQUIPE').click();
        await page.locator('#DBLOOKUPCOMBOBOXPERIODO').waitFor({ state: 'attached' });
        const competencias = await page.locator('#DBLOOKUPCOMBOBOXPERIODO option').evaluateAll((os) =>
            os.map((o) => o.value).filter((v) => v !== '-1'));
        const pessoas = await page.locator('#CMBPESSOAS option').evaluateAll((os) =>
            os.map((o) => o.value).filter((v) => v !== '-1'));
        for (const competencia of competencias) {
            await escolher(page, '#DBLOOKUPCOMBOBOXPERIODO', competencia);
            for (const pessoa of pessoas) {
                await escolher(page, '#CMBPESSOAS', pessoa);
                const falta = await page.locator('#CMBIRREGULARIDADE option').evaluateAll((os) =>
                    os.find((o) => /^Falta/.test(o.textContent))?.value);
                if (!falta) continue;
                await escolher(page, '#CMBIRREGULARIDADE', falta);
                const link = page.locator('#DBGESPELHOPONTO a[id^="LNKGRID"]:not(.disabled-link)').first();
                if ((await link.count()) > 0) return link;
            }
        }
        assert.fail('nenhum membro com falta justificável no espelho da equipe');
    }

    test('o gestor segue o link de um dia com falta, lança uma justificativa com observação e o dia volta ' +
        'justificado; um lançamento recusado mostra um ou vários erros', { timeout: 240000 }, async () => {
        const { page, alertas, fechar } = await entrar();
        const link = await diaComFalta(page);
        const linhaAntes = link.locator('xpath=ancestor::tr');
        const diaDoEspelho = (await linhaAntes.locator('td:nth-child(3)').innerText()).trim();
        const faltaAntes = await linhaAntes.locator('td:nth-child(15)').innerText();
        await link.click();
        await page.locator('#CMBJUSTIFICATIVAS').waitFor({ state: 'attached' });
        const dia = await page.locator('#CMBDATAPONTO option:checked').innerText();
        assert.match(dia, /^\d\d\/\d\d\/\d{4} /);
        assert.equal(await page.locator('#DBGJUSTIFICATIVASCADASTRADAS').count(), 0);

        // Nothing chosen and no remark: two messages under the plural heading.
        let antes = alertas.length;
        await page.locator('#LNKLANCAR').click();
        await aguardarAlerta(page, antes);
        assert.equal(alertas.at(-1),
            'Erros foram encontrados: \nJustificativa não informada;\nA observação não foi informada;\n');

        const tipo = await page.locator('#CMBJUSTIFICATIVAS option', { hasText: 'Atestado médico' })
            .getAttribute('value');
        await escolher(page, '#CMBJUSTIFICATIVAS', tipo);
        await page.waitForFunction(() => document.querySelector('#LBLACAOJUSTIFICATIVA')?.innerText === 'Abono');
        // The hours typed through the mask; the weighted hours follow each key.
        await page.locator('#TXTQTDHORASREAIS').fill('');
        await page.locator('#TXTQTDHORASREAIS').pressSequentially('0100');
        await page.waitForFunction(() => document.querySelector('#TXTQTDHORASCOEFICIENTE')?.value === '01:00');
        assert.equal(await page.locator('#TXTQTDHORASREAIS').inputValue(), '01:00');

        // A type and hours but no remark: one message under the singular heading.
        antes = alertas.length;
        await page.locator('#LNKLANCAR').click();
        await aguardarAlerta(page, antes);
        assert.equal(alertas.at(-1), 'O seguinte erro foi encontrado: \nA observação não foi informada;\n');
        assert.equal(await page.locator('#DBGJUSTIFICATIVASCADASTRADAS').count(), 0);

        await page.locator('#TXTOBSERVACAO').fill('Consulta médica com atestado');
        antes = alertas.length;
        await page.locator('#LNKLANCAR').click();
        const linha = page.locator('#DBGJUSTIFICATIVASCADASTRADAS tr', { hasText: 'Consulta médica com atestado' });
        await linha.waitFor();
        assert.equal(alertas.length, antes, alertas.join('|'));
        assert.equal(await linha.locator('[data-original-title*="Justificado"]').count(), 1);
        assert.match(await linha.innerText(), /01:00/);

        // Back on the team mirror with the same filter; among all the days, the day shows the badge and its hours
        // recalculated.
        await page.locator('#LNKVOLTAR').click();
        await page.locator('#CMBIRREGULARIDADE').waitFor({ state: 'attached' });
        assert.match(await page.locator('#CMBIRREGULARIDADE option:checked').innerText(), /^Falta/);
        await escolher(page, '#CMBIRREGULARIDADE', '0');
        const depois = page.locator('#DBGESPELHOPONTO tr').filter({
            has: page.locator('td:nth-child(3)', { hasText: new RegExp('^' + diaDoEspelho + '$') }),
        });
        assert.equal(await depois.count(), 1);
        assert.equal(await depois.locator('[data-original-title*="Justificado"]').count(), 1);
        assert.notEqual(await depois.locator('td:nth-child(15)').innerText(), faltaAntes);
        await fechar();
    });
});
