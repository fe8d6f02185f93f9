import { describe, expect, it } from 'vitest';
import { bug_capture_lines, capture_site_options, giphy_state, limit_areas, read_bug_capture, read_leads, read_limits, read_transcription, transcription_save_args, type TranscriptionForm } from './admin_model';

const xai = { language: '', format: false, fillerWords: true };

describe('admin settings', () => {
  it.each<[string, TranscriptionForm, Record<string, unknown>]>([
    ['the environment default', { provider: 'env', model: 'ignored', xai }, { provider: 'env' }],
    ['off', { provider: 'none', model: '', xai }, { provider: 'none' }],
    ['a provider with a model', { provider: 'openai', model: ' whisper-1 ', xai }, { provider: 'openai', model: 'whisper-1' }],
    ['a provider with a blank model', { provider: 'openai', model: '  ', xai }, { provider: 'openai' }],
    ['xAI with a language and formatting', { provider: 'xai', model: '', xai: { language: 'es-mx', format: true, fillerWords: false } }, { provider: 'xai', xai: { language: 'es-mx', format: true, fillerWords: false } }],
    ['xAI whose language was cleared after formatting was on', { provider: 'xai', model: '', xai: { language: ' ', format: true, fillerWords: true } }, { provider: 'xai', xai: { fillerWords: true } }],
  ])('sends %s', (_name, form, args) => {
    expect(transcription_save_args(form)).toEqual(args);
  });

  it('reads a null answer as no admin and fills in what a reply leaves out', () => {
    expect(read_transcription(null)).toBeNull();
    expect(read_limits(null)).toBeNull();
    expect(read_bug_capture(null)).toBeNull();
    expect(read_leads(null)).toBeNull();
    const settings = read_transcription({ providers: [{ id: 'xai', label: 'xAI', configured: true, maxBytes: 26_214_400 }, { label: 'no id' }], effective: { label: 'xAI', model: 'grok' } });
    expect(settings).toMatchObject({ saved: null, providers: [{ id: 'xai', maxBytes: 26_214_400 }], effective: { label: 'xAI', model: 'grok' } });
  });

  it('counts an area without a saved limit as no limit and hides areas the interface has off', () => {
    expect(read_limits({ cap: { editing: 'read', docs: 'weird' } })?.cap).toMatchObject({ editing: 'read', docs: 'edit', bugs: 'edit' });
    expect(limit_areas({ sop: false, docs: true }).map((a) => a.area)).toEqual(['editing', 'export', 'sharing', 'library', 'screenshots', 'docs', 'bugs']);
  });

  it.each([
    [{ source: 'saved', last4: 'a1b2' }, 'On: a saved key ending in a1b2.'],
    [{ source: 'env', last4: 'z9z9' }, 'On: GIPHY_API_KEY from the Convex environment (ending in z9z9).'],
    [null, 'Off: no key. GIF search is hidden; uploading GIFs still works.'],
  ])('GIPHY %o reads %s', (answer, line) => {
    expect(giphy_state(answer)).toBe(line);
  });

  const site = { id: 'cs_own', name: 'Main app', publicKey: 'pk_live_1234567890abcd', enabled: true, origins: ['https://app.test'], inThisLibrary: true };
  it.each([
    ['none chosen, with a build key', null, 'k', { state: 'On: the key from NEXT_PUBLIC_CAPTURE_SNIPPET_KEY. Choose a site here to manage it without a redeploy.', warning: null }],
    ['none chosen', null, '', { state: 'Off. Choose one of your capture sites, or create one for this site.', warning: null }],
    ['a site that is on', site, '', { state: 'On: Main app (pk_live…abcd).', warning: null }],
    ['a site that is off', { ...site, enabled: false }, '', { state: 'The chosen site, Main app, is turned off, so Report a bug is hidden.', warning: null }],
    [
      'a site without this origin',
      { ...site, origins: ['https://other.test'] },
      '',
      { state: 'On: Main app (pk_live…abcd).', warning: "Main app doesn't list https://app.test, so reports from here are refused. Add it to the site's allowed origins in Links → Settings → Sites." },
    ],
  ])('own bug reports with %s', (_name, own, key, lines) => {
    expect(bug_capture_lines({ linksEnabled: true, own, sites: [] }, key, 'https://app.test/')).toEqual(lines);
  });

  it('keeps a chosen site of another library as a choice', () => {
    const capture = read_bug_capture({ linksEnabled: true, own: { ...site, inThisLibrary: false }, sites: [{ id: 'cs_2', name: 'Docs', origins: ['https://docs.test'], enabled: false }] })!;
    expect(capture_site_options(capture, '')).toEqual([
      { value: 'none', label: 'None (Report a bug off)' },
      { value: 'cs_own', label: 'Main app (another library)' },
      { value: 'cs_2', label: 'Docs · https://docs.test (off)' },
    ]);
  });

  it('counts demo leads over a week', () => {
    const overview = read_leads({ leads: [{ id: 'l1', name: 'Ada', kivvelStatus: 'bogus' }], events7d: { demo_verified: 4, purchase_clicked: 1 }, aiToday: { transcription: 2 } })!;
    expect(overview.counters).toEqual(['4 Entered · 7 days', '0 Opened the sample · 7 days', '0 Recorded · 7 days', '0 Exported · 7 days', '1 Clicked pricing · 7 days']);
    expect(overview.aiToday).toBe('AI today: 2 transcripts, 0 generations');
    expect(overview.leads[0]?.kivvelStatus).toBe('not_configured');
  });
});
