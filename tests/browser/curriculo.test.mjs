// The candidate's résumé wizard in chromium on the demo company: a newcomer types the CPF the demo printed for a
// registration, "Não sou cadastrado", and goes through every step with "Próximo" and back with "Voltar": personal data
// with a PNG photo, address, profile, courses, experiences, desired positions, the attributes, skills, competences,
// languages, availability and an attached PDF; the steps' critiques stop him where a required field is empty, and
// "Concluir" logs him in on the candidate home. The printed candidate attaches a PDF, sees its size, removes it and
// leaves with "Próximo"; his salary expectation shows as money. axe-core checks every step the newcomer sees.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { pdf, png } from './support/arquivos.mjs';
import { textosCortados } from './support/cortes.mjs';
import { cpfNovoImpresso, empresaDemoDoBloco } from './support/servidor.mjs';
import {
    abrirPassoDoCurriculo, aguardarResposta, entrarComoCandidato, novaNavegacao, violacoes,
} from './support/sessao.mjs';
import { aguardarMensagemCom } from './support/vigia.mjs';

// The step on screen, by its heading (the search windows' headings are hidden until opened).
const titulo = (page, nome) => page.getByRole('heading', { name: nome, exact: true });

// Sends "Próximo" (or "Voltar") and answers the messages the answer showed, the alerts of the critiques.
async function mover(page, alertas, botao = '#LNKCONTINUAR') {
    alertas.length = 0;
    await aguardarResposta(page, () => page.locator(botao).click());
    return [...alertas];
}

describe('currículo do candidato', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex');

    // All twelve steps and five critiques: on a machine busy with other work that has taken over three minutes, so
    // the bound against a hang is wide.
    test('um novo candidato percorre o assistente com "Próximo" e "Voltar", vê as críticas e termina logado na home',
        { timeout: 600000 }, async () => {
            const cpf = cpfNovoImpresso(ambiente.empresa);
            assert.equal(ambiente.sql(`select count(*) from candidatos where cpf = '${cpf}'`), '0');
            const { page, alertas, fechar } = await novaNavegacao(ambiente);
            await page.goto(ambiente.servidor.url + '/');
            await page.getByText('Portal do Candidato').click();
            await page.getByPlaceholder('Digite o CPF').waitFor();
            await aguardarResposta(page, () => page.getByText('Não sou cadastrado').click());
            await page.getByPlaceholder('Digite o CPF').fill(cpf);
            await aguardarResposta(page, () => page.locator('#LNKLOGIN').click());
            await titulo(page, 'Dados pessoais').waitFor();
            assert.equal(await page.locator('#TXTCPF').inputValue(), cpf.replace(/^(\d{3})(\d{3})(\d{3})(\d{2})$/, '$1.$2.$3-$4'));
            const achados = { 'Dados pessoais': await violacoes(page) };

            // Nothing typed: the name is the first critique, and nothing is written.
            assert.deepEqual(await mover(page, alertas), ['Nome não informado']);
            assert.equal(ambiente.sql(`select count(*) from candidatos where cpf = '${cpf}'`), '0');

            // The steps side by side, every one with its caption, the current one marked; nobody is logged in yet.
            const passosDoAssistente = ['Dados pessoais', 'Endereço', 'Perfil/Apresentação', 'Cursos/Formação',
                'Experiências Prof.', 'Pretensões/Cargos', 'Informações adicionais', 'Habilidades', 'Competências',
                'Idiomas', 'Disponibilidade', 'Currículo(Anexo)'];
            const faixa = page.locator('#wizard_list ul.steps > li');
            assert.deepEqual((await faixa.allInnerTexts()).map((t) => t.trim()), passosDoAssistente);
            assert.equal(await page.locator('#wizard_list [aria-current="step"]').innerText(), 'Dados pessoais');
            const [primeiro, segundo] = [await faixa.nth(0).boundingBox(), await faixa.nth(1).boundingBox()];
            assert.equal(segundo.y, primeiro.y);
            assert.ok(segundo.x >= primeiro.x + primeiro.width, JSON.stringify({ primeiro, segundo }));
            assert.ok((await faixa.nth(0).boundingBox()).height < 60);
            assert.equal((await page.locator('#LBLUSUARIOAPELIDO').innerText()).trim(), 'Visitante');

            // The photo goes as soon as it is chosen and comes back as the page's picture: a landscape one, blue at
            // its ends and red in the middle third.
            const paisagem = png(300, 100, (x) => (x >= 100 && x < 200 ? [220, 0, 0] : [0, 0, 220]));
            await aguardarResposta(page, () =>
                page.setInputFiles('#ABRIRARQUIVO_INPUT', { name: 'FOTO.PNG', mimeType: 'image/png', buffer: paisagem }));
            await page.locator('#IMGREGIONFOTO[src^="/qx/cache/"]').waitFor();
            achados['Dados pessoais com a foto'] = await violacoes(page);
            await page.locator('#TXTNOME').fill('Renato Novo Candidato');
            await page.locator('#CMBSEXO').selectOption({ label: 'Masculino' });
            await page.locator('#TXTEMAILPESSOA').fill('renato.novo@email.example');
            await page.locator('#TXTDDDCEL').fill('19');
            await page.locator('#TXTCELULAR').fill('99876-5432');
            await page.locator('#TXTSENHA').fill('Renato2026');
            await page.locator('#TXTCONFIRMARSENHA').fill('Renato2026');
            // The birth date is one of the company's required fields.
            assert.deepEqual(await mover(page, alertas), ['Data de nascimento não informado']);
            // Typed key by key through the field's mask, as a user types.
            await page.locator('#TXTDATANASCIMENTO').pressSequentially('14031996');
            await page.locator('#TXTSENHA').fill('Renato2026');
            await page.locator('#TXTCONFIRMARSENHA').fill('Renato2026');
            assert.deepEqual(await mover(page, alertas), []);

            await titulo(page, 'Endereço').waitFor();
            achados['Endereço'] = await violacoes(page);
            // Saved, the personal data name the newcomer in the header.
            assert.equal((await page.locator('#LBLUSUARIOAPELIDO').innerText()).trim(), 'Renato');
            await page.locator('#CMBTIPOLOGRADOURO').selectOption({ label: 'Rua' });
            await page.locator('#TXTLOGRADOURO').fill('das Palmeiras');
            await page.locator('#TXTLOGRANUMERO').fill('120');
            await page.locator('#TXTBAIRRO').fill('Cambuí');
            await page.locator('#CMBESTADOENDERECO').selectOption({ label: 'São Paulo' });
            await page.locator('#TXTCEP').pressSequentially('13025000');
            // The city is required too.
            assert.deepEqual(await mover(page, alertas), ['Cidade não informado']);
            await page.locator('#TXTCIDADE').fill('Campinas');
            // "Voltar" saves the step and shows the personal data as written, the photo among them.
            assert.deepEqual(await mover(page, alertas, '#LNKVOLTAR'), []);
            await titulo(page, 'Dados pessoais').waitFor();
            assert.equal(await page.locator('#TXTNOME').inputValue(), 'Renato Novo Candidato');
            assert.equal(await page.locator('#TXTDATANASCIMENTO').inputValue(), '14/03/1996');
            await page.locator('#IMGREGIONFOTO[src^="/qx/cache/"]').waitFor();
            assert.deepEqual(await mover(page, alertas), []);
            await titulo(page, 'Endereço').waitFor();
            assert.equal(await page.locator('#TXTCIDADE').inputValue(), 'Campinas');
            assert.equal(await page.locator('#TXTCEP').inputValue(), '13025-000');

            // The steps between, each checked as it stands.
            const passos = ['Perfil/Apresentação', 'Cursos/Formação', 'Experiências Prof.', 'Pretensões/Cargos'];
            for (const passo of passos) {
                assert.deepEqual(await mover(page, alertas), [], passo);
                await titulo(page, passo).waitFor();
                achados[passo] = await violacoes(page);
            }
            // The company has areas of interest: one must be picked before "Próximo" leaves the step.
            assert.deepEqual(await mover(page, alertas), ['A área de interesse do candidato deve ser informada']);
            await titulo(page, 'Pretensões/Cargos').waitFor();
            await page.locator('#CMBAREAINTERESSE').selectOption({ label: 'Logística' });
            assert.deepEqual(await mover(page, alertas), []);

            // The attributes under the installation's title: the one required date critiqued, then typed.
            await titulo(page, 'Informações adicionais').waitFor();
            achados['Informações adicionais'] = await violacoes(page);
            assert.deepEqual(await mover(page, alertas),
                ['Críticas encontradas:\r\nValor não informado para o campo: Data de disponibilidade *\r\n']);
            await page.locator('#REGIAOVOLATIL input.mask-data').pressSequentially('02/01/2027');
            for (const passo of ['Habilidades', 'Competências', 'Idiomas', 'Disponibilidade']) {
                assert.deepEqual(await mover(page, alertas), [], passo);
                await titulo(page, passo).waitFor();
                achados[passo] = await violacoes(page);
            }
            for (const caixa of ['Possui Habilitação', 'Disponibilidade para trabalhar em período integral']) {
                await page.getByText(caixa, { exact: true }).click();
                assert.ok(await page.getByLabel(caixa, { exact: true }).isChecked(), caixa);
            }
            assert.deepEqual(await mover(page, alertas), []);

            // The attachment is the last step: "Concluir" logs him in on the home.
            await titulo(page, 'Currículo(Anexo)').waitFor();
            achados['Currículo(Anexo)'] = await violacoes(page);
            assert.match(await page.locator('#LNKCONTINUAR').innerText(), /Concluir/);
            await aguardarResposta(page, () =>
                page.setInputFiles('#ABRIRARQUIVO_INPUT', { name: 'renato.pdf', mimeType: 'application/pdf', buffer: pdf(3072) }));
            assert.match(await page.locator('#DBGCURRICULO').innerText(), /renato\.pdf/);
            assert.deepEqual(await mover(page, alertas), ['Cadastro realizado com sucesso.']);
            await page.getByRole('heading', { name: 'Processos seletivos abertos' }).waitFor();
            assert.ok(await page.locator('#menu a[id^="LNKMENU"]', { hasText: 'Meus processos' }).isVisible());

            const id = `(select id from candidatos where cpf = '${cpf}')`;
            assert.equal(
                ambiente.sql(
                    `select nome || '|' || to_char(dataNascimento, 'DD/MM/YYYY') || '|' || end_cidade || '|' || end_cep || '|' || ` +
                        `end_tipoLogradouro || '|' || codAreaInteresse || '|' || possuiHabilitacao || possuiCarro || disp_periodoIntegral || '|' || ` +
                        `(select length(foto) from cand_fotos where idCandidato = c.id) || '|' || ` +
                        `(select string_agg(valorAtributo, ',') from cand_atributos_valores where idCandidato = c.id) || '|' || ` +
                        `(select string_agg(nomeArquivo, ',') from cand_curriculo where idCandidato = c.id) ` +
                        `from candidatos c where c.id = ${id}`,
                ),
                // The photo is stored as a 24-bit bitmap of 89 × 112: a 54-byte header and rows of 268 bytes.
                'Renato Novo Candidato|14/03/1996|Campinas|13025000|R|LOG|SNS|30070|02/01/2027|renato.pdf',
            );
            // The photo was cut around its centre, not stretched: its four corners are red (rows bottom-up of 268
            // bytes after the 54-byte header, blue-green-red).
            for (const [x, y] of [[0, 0], [88, 0], [0, 111], [88, 111]]) {
                const base = 54 + (111 - y) * 268 + x * 3;
                assert.equal(
                    ambiente.sql(`select get_byte(foto, ${base + 2}) > 180 and get_byte(foto, ${base}) < 60 ` +
                        `from cand_fotos where idCandidato = ${id}`),
                    't',
                    `${x},${y}`,
                );
            }
            assert.deepEqual(achados, Object.fromEntries(Object.keys(achados).map((k) => [k, []])));
            await fechar();
        });

    test('a faixa de passos quebra em linhas no celular', { timeout: 90000 }, async () => {
        const { page, fechar } = await entrarComoCandidato(ambiente);
        await page.setViewportSize({ width: 360, height: 740 });
        await page.goto(ambiente.servidor.url + '/cand/curriculo/');
        await titulo(page, 'Dados pessoais').waitFor();
        const faixa = page.locator('#wizard_list ul.steps');
        const caixa = await faixa.boundingBox();
        const passos = await faixa.locator('> li').all();
        const caixas = await Promise.all(passos.map((p) => p.boundingBox()));
        assert.ok(caixas.some((c) => c.y > caixas[0].y), 'os passos quebram em mais de uma linha');
        for (const c of caixas) assert.ok(c.x >= caixa.x - 1 && c.x + c.width <= caixa.x + caixa.width + 1, JSON.stringify(c));
        assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
        for (const p of passos) assert.notEqual((await p.innerText()).trim(), '');
        await fechar();
    });

    test('no computador, cada passo do menu lateral cabe numa linha, com a marca de concluído e o texto inteiro',
        { timeout: 90000 }, async () => {
            const { page, alertas, fechar } = await entrarComoCandidato(ambiente);
            await page.setViewportSize({ width: 1280, height: 800 });
            await page.goto(ambiente.servidor.url + '/cand/curriculo/');
            await titulo(page, 'Dados pessoais').waitFor();
            // Every state's name fits in its select, and every label in its column.
            assert.deepEqual(await textosCortados(page, { todasAsOpcoes: ['CMBESTADOORIGEM'] }), []);
            // A step saved with "Próximo" gets its check mark.
            const perfil = page.locator('#menu a[id^="LNKMENU"]', { hasText: 'Perfil/Apresentação' });
            await aguardarResposta(page, () => perfil.click());
            await titulo(page, 'Perfil/Apresentação').waitFor();
            const descricao = page.locator('#TXTDESCPERFIL');
            await descricao.fill((await descricao.inputValue()) + ' Gosto de trabalhar em equipe.');
            assert.deepEqual(await mover(page, alertas), []);
            await titulo(page, 'Cursos/Formação').waitFor();
            assert.equal(await perfil.locator('.badge-cadastro .fa-check').count(), 1, 'o passo salvo não tem a marca');
            const entradas = await page.locator('#menu a[id^="LNKMENU"]').evaluateAll((links) => links.map((a) => {
                const texto = a.querySelector('.menu-item-parent');
                const caixa = a.closest('li').getBoundingClientRect();
                const linha = texto.getBoundingClientRect();
                const partes = [...a.querySelectorAll('i, .badge, .menu-item-parent')]
                    .map((e) => e.getBoundingClientRect()).filter((r) => r.width > 0);
                return {
                    texto: texto.textContent,
                    linhas: texto.getClientRects().length,
                    // Every part (check mark, icon, caption) on the caption's line and inside the entry's box.
                    numaLinha: partes.every((r) => r.top < linha.bottom && r.bottom > linha.top),
                    dentro: partes.every((r) => r.left >= caixa.left - 0.5 && r.right <= caixa.right + 0.5),
                    cortado: a.scrollWidth > a.clientWidth + 0.5 ||
                        caixa.right > document.getElementById('left-panel').getBoundingClientRect().right,
                    caixas: JSON.stringify([caixa, linha, ...partes].map((r) => [r.left, r.top, r.width, r.height]
                        .map(Math.round))),
                };
            }));
            assert.ok(entradas.some((e) => e.texto === 'Perfil/Apresentação'), JSON.stringify(entradas));
            for (const e of entradas)
                assert.deepEqual([e.texto, e.linhas, e.numaLinha, e.dentro, e.cortado], [e.texto, 1, true, true, false],
                    e.caixas);
            await fechar();
        });

    test('com um documento listado, "Selecionar arquivo" pergunta antes de abrir a escolha do arquivo', { timeout: 90000 }, async () => {
        // The test answers the portal's dialogs itself: the chooser opens only from a person's click on "Sim".
        const { page, fechar } = await entrarComoCandidato(ambiente, { qxResponderMensagens: false });
        await page.goto(ambiente.servidor.url + '/cand/curriculo/');
        await titulo(page, 'Dados pessoais').waitFor();
        await aguardarResposta(page, () => page.locator('#menu a[id^="LNKMENU"]', { hasText: 'Currículo(Anexo)' }).click());
        await titulo(page, 'Currículo(Anexo)').waitFor();
        assert.match(await page.locator('#DBGCURRICULO').innerText(), /\.pdf/);
        const escolhas = [];
        page.on('filechooser', (escolha) => escolhas.push(escolha));
        const dialogo = page.locator('#qx-mensagem');
        const botao = page.locator('.qx-upload-button', { hasText: 'Selecionar arquivo' });

        // "Não": the question goes, nothing is chosen.
        await botao.click();
        await dialogo.waitFor();
        assert.equal(await dialogo.locator('.qx-mensagem-texto').innerText(), 'Já existe um arquivo anexado. Deseja sobrescrever?');
        assert.deepEqual(await dialogo.locator('.modal-footer button').allInnerTexts(), ['Sim', 'Não']);
        await dialogo.getByRole('button', { name: 'Não' }).click();
        await dialogo.waitFor({ state: 'detached' });

        // "Sim": the chooser opens and the chosen file replaces the listed one.
        const escolha = page.waitForEvent('filechooser');
        await botao.click();
        await dialogo.waitFor();
        await dialogo.getByRole('button', { name: 'Sim' }).click();
        const chooser = await escolha;
        assert.equal(escolhas.length, 1, 'só o "Sim" abre a escolha');
        await aguardarResposta(page, () =>
            chooser.setFiles({ name: 'novo-curriculo.pdf', mimeType: 'application/pdf', buffer: pdf(2048) }));
        assert.match(await page.locator('#DBGCURRICULO').innerText(), /novo-curriculo\.pdf/);
        await fechar();
    });

    // The salary expectation shows as money once the candidate leaves the box (and as he enters it again), and is
    // stored as the amount typed.
    test('a pretensão salarial digitada "350000" aparece como "350.000,00" e é gravada', { timeout: 90000 }, async () => {
        const { login } = ambiente.login('Candidato');
        const { page, alertas, fechar } = await abrirPassoDoCurriculo(ambiente, 'Pretensões/Cargos');
        const salario = page.locator('#TXTPRETENCAOSALARIAL');
        await salario.click();
        await salario.press('Control+A');
        await salario.pressSequentially('350000');
        await salario.press('Tab');
        assert.equal(await salario.inputValue(), '350.000,00');
        await salario.focus();
        assert.equal(await salario.inputValue(), '350.000,00');
        if ((await page.locator('#CMBAREAINTERESSE').inputValue()) === '')
            await page.locator('#CMBAREAINTERESSE').selectOption({ label: 'Logística' });
        assert.deepEqual(await mover(page, alertas), []);
        await titulo(page, 'Informações adicionais').waitFor();
        assert.equal(ambiente.sql(`select pretencaoSalarial::numeric(13,2) from candidatos where cpf = '${login}'`),
            '350000.00');
        await fechar();
    });

    test('o candidato impresso anexa um PDF, vê o tamanho, remove e sai com "Próximo"', { timeout: 90000 }, async () => {
        const { login } = ambiente.login('Candidato');
        const { page, alertas, fechar } = await abrirPassoDoCurriculo(ambiente, 'Currículo(Anexo)');
        // The demo's attachment is listed; a 48-byte "PDF" with no page, which no PDF reader opens, is refused with
        // its message and leaves it there, stored as it was.
        const demo = await page.locator('#DBGCURRICULO').innerText();
        assert.match(demo, /\.pdf/);
        const anexo = () => ambiente.sql('select nomeArquivo || md5(curriculo) from cand_curriculo cc join candidatos c ' +
            `on c.id = cc.idCandidato where c.cpf = '${login}'`);
        const guardado = anexo();
        const stub = Buffer.from('%PDF-1.4\n1 0 obj<</Type/Catalog>>endobj\n%%EOF\n'.padEnd(48, ' '));
        assert.equal(stub.length, 48);
        const recusa = aguardarMensagemCom(page, /O currículo anexado \(stub\.pdf\) não abre num leitor de PDF ou não tem nenhuma página: envie um arquivo PDF válido\./);
        await aguardarResposta(page, () =>
            page.setInputFiles('#ABRIRARQUIVO_INPUT', { name: 'stub.pdf', mimeType: 'application/pdf', buffer: stub }));
        await recusa;
        assert.equal(await page.locator('#DBGCURRICULO').innerText(), demo);
        assert.equal(anexo(), guardado);
        // A new one takes its place.
        await aguardarResposta(page, () =>
            page.setInputFiles('#ABRIRARQUIVO_INPUT', { name: 'meu-curriculo.pdf', mimeType: 'application/pdf', buffer: pdf(3072) }));
        const grade = await page.locator('#DBGCURRICULO').innerText();
        assert.match(grade, /meu-curriculo\.pdf/);
        assert.match(grade, /3,00 KB/);
        await aguardarResposta(page, () => page.locator('#DBGCURRICULO a.btn-danger').click());
        assert.equal(await page.locator('#DBGCURRICULO a.btn-danger').count(), 0);
        // The last step of an edit concludes it.
        assert.deepEqual(await mover(page, alertas), ['Alterações realizadas com sucesso.']);
        await page.getByRole('heading', { name: 'Processos seletivos abertos' }).waitFor();
        assert.equal(
            ambiente.sql(`select count(*) from cand_curriculo cc join candidatos c on c.id = cc.idCandidato where c.cpf = '${login}'`),
            '0',
        );
        await fechar();
    });
});
