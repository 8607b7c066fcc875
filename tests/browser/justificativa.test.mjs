// The manager's justification of a member's absent day in chromium on the demo company: from the team mirror's day
// link to a launch with a remark that brings the day back justified, and the headings of a refused launch; hours typed
// over the ones offered, at a person's pace, are the ones stored.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as esperar } from 'node:timers/promises';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import { entrarComoGestor, respostasDepoisDaTecla } from './support/sessao.mjs';
import { aguardarMensagemQue, aguardarMensagens } from './support/vigia.mjs';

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

    // A person's pace: 0.15 s from one key to the next.
    async function teclar(page, teclas) {
        for (const tecla of teclas) {
            await page.keyboard.press(tecla);
            await esperar(150);
        }
    }
    const minutos = (hhmm) => Number(hhmm.slice(0, 2)) * 60 + Number(hhmm.slice(3, 5));

    // The fields that post on every key: each typed over the value it shows, old text erased as people do, each answer
    // coming only after the next key (the server's answer to a key always comes late). What is kept is what was
    // typed; the weighted hours are those the server worked out for it; a field the user left is rewritten by the
    // server as it answers ("00:90" reads "01:30").
    test('as horas digitadas por cima das sugeridas no ritmo de uma pessoa, com End e Backspace ou com Ctrl+A, são as ' +
        'gravadas, mesmo com cada resposta chegando depois da tecla seguinte', { timeout: 240000 }, async () => {
        const { page, alertas, fechar } = await entrar();
        await page.locator('#LNKMENUIRREGULARIDADESEQUIPE').click();
        await page.locator('#LNKPROCESSAR').waitFor();
        await page.locator('#LNKPROCESSAR').click();
        await ocioso(page);
        // Among the team's irregular days of the current period, one with an hour or more of overtime that the manager
        // may justify, of a member in the hour bank (the rows of each member follow a row with his code and name).
        const noBanco = ambiente.sql("select trim(codigo) from pessoas where bancohoras = '1'").split('\n');
        const dias = await page.locator('#GRDIRREGULARIDADES tr').evaluateAll((trs) => {
            let pessoa = '';
            return trs.map((tr) => {
                const titulo = tr.querySelector('h5');
                if (titulo) pessoa = titulo.textContent.split('-')[0].trim();
                return {
                    pessoa,
                    link: tr.querySelector('a[id^="LNKGRID"]:not(.disabled-link)')?.id,
                    extras: tr.querySelector('td:nth-child(13)')?.innerText.trim(),
                };
            });
        });
        const dia = dias.find((d) => noBanco.includes(d.pessoa) && d.link && /^\d\d:\d\d$/.test(d.extras ?? '') &&
            minutos(d.extras) >= 60);
        assert.ok(dia, 'nenhum dia com uma hora extra a justificar: ' + JSON.stringify(dias));
        await page.locator('#' + dia.link).click();
        await page.locator('#CMBJUSTIFICATIVAS').waitFor({ state: 'attached' });
        const credito = await page.locator('#CMBJUSTIFICATIVAS option', { hasText: 'Crédito em banco de horas' })
            .getAttribute('value');
        await escolher(page, '#CMBJUSTIFICATIVAS', credito);
        const horas = page.locator('#TXTQTDHORASREAIS');
        assert.equal(await horas.inputValue(), dia.extras);

        const teclas = await respostasDepoisDaTecla(page, 'TXTQTDHORASREAIS');
        const antes = alertas.length;
        // Types over what the field shows, at a person's pace, every answer held until the next key has changed the
        // field: the answers to all but the last text come late.
        async function digitar(apagar, texto) {
            await teclas.prender();
            const inicio = teclas.respostas.length;
            await horas.focus();
            await teclar(page, [...apagar, ...texto]);
            await teclas.soltar();
            return { inicio, digitado: texto.slice(0, 2) + ':' + texto.slice(2) };
        }
        // Launches right after the last key (the click goes after the key's answer) and answers the row shown.
        async function lancar(apagar, texto, observacao) {
            await page.locator('#TXTOBSERVACAO').fill(observacao);
            const { inicio, digitado } = await digitar(apagar, texto);
            // The launch goes after the keys' events; the page is idle once its answer is in place.
            await page.locator('#LNKLANCAR').click();
            await ocioso(page);
            await aguardarMensagens(page);
            assert.deepEqual(alertas.slice(antes), [], `${texto}: campo com ${await horas.inputValue()}`);
            const linha = page.locator('#DBGJUSTIFICATIVASCADASTRADAS tr', { hasText: observacao });
            assert.equal(await linha.count(), 1);
            const respostas = teclas.respostas.slice(inicio);
            assert.ok(respostas.length >= 2, JSON.stringify(respostas));
            assert.equal(respostas.at(-1).enviado, digitado);
            const ponderadas = /qx\.valor\("TXTQTDHORASCOEFICIENTE", "(\d\d:\d\d)"\)/
                .exec(JSON.parse(respostas.at(-1).corpo).script)?.[1];
            assert.ok(ponderadas, respostas.at(-1).corpo);
            assert.equal(ambiente.sql(`select to_char(qtdhorasabonofalta, 'HH24:MI') || ' ' ||
                to_char(qtdhorasabonofaltacoeficiente, 'HH24:MI') from pt_justificativas where observacao = '${observacao}'`),
            `${digitado} ${ponderadas}`, texto);
            assert.match(await linha.innerText(), new RegExp(`\\b${digitado}\\b`));
            return linha;
        }

        // Over the hours offered, erased from the end.
        const linha = await lancar(['End', ...Array(5).fill('Backspace')], '0045', 'Crédito digitado do fim');
        // The row edited: the field offers its hours again. A text the user left is the server's to rewrite; then all
        // selected and typed over.
        await linha.getByText('Editar').click();
        await ocioso(page);
        assert.equal(await horas.inputValue(), '00:45');
        await digitar(['Control+A'], '0090');
        await page.waitForFunction(() => document.getElementById('TXTQTDHORASREAIS').value === '01:30');
        await lancar(['Control+A'], '0030', 'Crédito corrigido com Ctrl+A');
        assert.equal(alertas.length, antes, alertas.join('|'));
        await teclas.desfazer();
        await fechar();
    });
});
