import { describe, expect, it } from 'vitest';
import { TEMPLATE_TEXTS } from '../../common/cloud/cloud_calls';
import { project_fixture } from '../../common/project/testing/project_fixture';
import type { NewVersion } from '../../desktop/edit_save_methods';
import { ANIMATED_CAPTION_PRESETS } from '../../edit_model/look/caption_style';
import { capture_look, read_look } from '../../edit_model/look/look_template';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import { apply_template_version, saved_look_line, template_calls, template_line, template_name } from './look_templates';

const DURATION = 10_000;
const main = normalize_edit_state({ version: 2, textOverlays: [{ id: 't1', text: 'Welcome', startMs: 0, endMs: 2000, x: 0.5, y: 0.5, fontSize: 42, color: '#ffffff', background: '#111827cc' }] }, DURATION, false);
const styled = normalize_edit_state(
  { ...main, outputAspect: '9:16', transitions: { type: 'fade', durationMs: 400 }, look: { stickerSet: ['badge-star', '🔥'] }, textOverlays: [{ ...main.textOverlays[0], color: '#facc15', fontSize: 64 }] },
  DURATION,
  false,
);
const look = capture_look(styled, { preset: ANIMATED_CAPTION_PRESETS[0], animated: true, burnIn: true });

function account(answers: Record<string, () => unknown>, signedIn = true) {
  const calls: [string, unknown][] = [];
  return {
    calls,
    host: {
      signedIn: async () => signedIn,
      call: async (name: string, args: unknown) => {
        calls.push([name, args]);
        const answer = answers[name];
        if (answer === undefined) throw new Error(`[CONVEX Q(socialPresets:${name})] Could not find public function for 'socialPresets:${name}'`);
        return { ok: true, value: answer() };
      },
    },
  };
}

describe('templates on the account', () => {
  it('lists the templates whose look can be read, with their owner when not mine', async () => {
    const { host } = account({ templateList: () => [{ templateId: 't1', name: 'Bold', look, mine: true }, { templateId: 't2', name: 'Broken' }, { templateId: 't3', name: 'Team', look, ownerName: 'Grace', summary: 'Team look' }] });
    const listed = await template_calls(host).list();
    expect(listed.map((entry) => [entry.templateId, template_line(entry)])).toEqual([
      ['t1', '9:16 · highlight captions · 1 text look · fade transitions · 2 stickers'],
      ['t3', 'Team look · Grace'],
    ]);
  });

  it.each([
    ['signed out', account({}, false).host, TEMPLATE_TEXTS.signedOut],
    ['on a site without templates', account({}).host, TEMPLATE_TEXTS.missing],
    ['refused', { signedIn: async () => true, call: async () => ({ ok: false, error: { message: 'Templates are off for this organisation' } }) }, 'Templates are off for this organisation'],
  ])('says why listing fails %s', async (_case, host, sentence) => {
    await expect(template_calls(host).list()).rejects.toThrow(sentence);
  });

  it('saves a name cut to 80 characters with the look as it is', async () => {
    const { host, calls } = account({ templateSave: () => ({ templateId: 't9' }) });
    await template_calls(host).save(template_name(`  ${'x'.repeat(90)}  `), look);
    expect(calls).toEqual([['templateSave', { name: 'x'.repeat(80), look }]]);
    expect(template_name('   ')).toBe('');
  });
});

describe('the save dialog line', () => {
  it.each([
    ['a styled edit', look, '9:16 · highlight captions · 1 text look · fade at cuts · 2 stickers'],
    ['a bare edit', capture_look(main, null), "the recording's shape · no burned-in captions · 1 text look · 0 stickers"],
    ['plain captions', read_look({ captionStyle: { burnIn: true, animated: false } })!, "the recording's shape · plain captions · 0 text looks · 0 stickers"],
  ])('%s', (_case, value, line) => {
    expect(saved_look_line(value)).toBe(line);
  });
});

describe('applying a template', () => {
  it('makes a version from Main in the look, named after the template, with captions from the transcript', async () => {
    const made: NewVersion[] = [];
    const saved: unknown[] = [];
    const { host } = account({ templateGet: () => ({ templateId: 't1', name: ' Bold ', look }) });
    const services = {
      getProject: async () => project_fixture({ transcript: { status: 'done' } }),
      createVersions: async (list: readonly NewVersion[]) => void made.push(...list),
      mainDocument: () => ({ editState: structuredClone(main), zoomEffects: [] }),
      captionTracks: {
        transcript: async () => ({ segments: [{ start: 0, end: 1200, text: 'Hi all' }] }),
        captionTrack: async () => null,
        saveCaptionTrack: async (_id: string, track: unknown) => void saved.push(track),
      },
    };
    const version = await apply_template_version(services, template_calls(host), 't1', DURATION);
    expect(version).toMatchObject({ name: 'Bold', missingCaptions: false });
    expect(made[0]).toMatchObject({ id: version.id, name: 'Bold', source: { kind: 'duplicate', fromVersionId: 'main' }, captionStyle: { preset: 'highlight' } });
    const state = made[0]!.editState as WorkingEditState;
    expect([state.outputAspect, state.transitions?.type, state.look?.stickerSet]).toEqual(['9:16', 'fade', ['badge-star', '🔥']]);
    expect(state.textOverlays[0]).toMatchObject({ text: 'Welcome', color: '#facc15' });
    expect(saved).toHaveLength(1);
  });

  it('refuses a template without a readable look, making nothing', async () => {
    const { host } = account({ templateGet: () => ({ templateId: 't2', name: 'Broken' }) });
    const made: NewVersion[] = [];
    const services = { getProject: async () => project_fixture(), createVersions: async (list: readonly NewVersion[]) => void made.push(...list), mainDocument: () => ({ editState: main, zoomEffects: [] }), captionTracks: { transcript: async () => null, captionTrack: async () => null, saveCaptionTrack: async () => null } };
    await expect(apply_template_version(services, template_calls(host), 't2', DURATION)).rejects.toThrow('Could not apply the template');
    expect(made).toEqual([]);
  });
});
