import { describe, expect, it } from 'vitest';
import { SIGNED_OUT } from '../../common/cloud/account';
import { ALICE, member } from '../../common/cloud/testing/accounts';
import { type CloudVideoChange, type CloudVideoStatus, read_cloud_video_status } from './cloud_video_status';
import { state_card } from './settings_state_card';
import {
  change_message,
  commit_description,
  commit_title,
  cta_change,
  initial_video_settings,
  password_settable,
  type PanelStatus,
  trash_question,
  video_settings_reducer,
  comments_address,
  analytics_figures,
  completed_views_text,
} from './video_settings_model';

const SETTINGS = {
  videoId: 'vid_9',
  title: 'Demo',
  description: '',
  public: true,
  shareUrl: 'https://vantorix.test/v/tok',
  hasPassword: false,
  allowComments: true,
  allowReactions: true,
  allowDownload: false,
  cta: { label: 'Book a call', url: 'https://example.com/' },
  analytics: null,
};

describe('reading the status the core answers', () => {
  it.each<[string, unknown, CloudVideoStatus | null]>([
    ['no copy', { status: 'none' }, { status: 'none' }],
    ['another site, the server as stored', { status: 'otherSite', server: 'https://old.test/' }, { status: 'otherSite', server: 'https://old.test/' }],
    ['a gone copy with its message', { status: 'gone', message: 'It was deleted.' }, { status: 'gone', message: 'It was deleted.' }],
    ['a personal copy seen from an organisation', { status: 'otherTenant', orgId: null, orgName: null }, { status: 'otherTenant', orgId: null, orgName: null }],
    [
      'a ready copy whose missing flags take their defaults and whose odd figures read as zero',
      { status: 'ready', settings: { videoId: 'v', title: 'T', public: true, shareUrl: null, cta: null, analytics: { views: 13, viewers: -1, avgPercentWatched: 'x', completionRate: 40 } } },
      {
        status: 'ready',
        settings: {
          videoId: 'v',
          title: 'T',
          description: '',
          public: true,
          shareUrl: null,
          hasPassword: false,
          allowComments: true,
          allowReactions: true,
          allowDownload: false,
          cta: null,
          analytics: { views: 13, viewers: 0, avgPercentWatched: 0, completionRate: 40, completedViews: null },
        },
      },
    ],
    ['a ready copy without settings', { status: 'ready' }, null],
    ['an unknown status', { status: 'Ready' }, null],
    ['no object at all', 'ready', null],
  ])('%s', (_case, reply, expected) => {
    expect(read_cloud_video_status(reply)).toEqual(expected);
  });
});

describe('the panel state', () => {
  it('fills the call-to-action fields from every ready status and keeps them for the others', () => {
    let state = video_settings_reducer(initial_video_settings({ title: 'Demo', description: null }), { type: 'cta', label: 'typed', url: 'x' });
    state = video_settings_reducer(state, { type: 'status', status: { status: 'ready', settings: SETTINGS } });
    expect([state.ctaLabel, state.ctaUrl]).toEqual(['Book a call', 'https://example.com/']);
    state = video_settings_reducer(state, { type: 'cta', label: 'Edited', url: 'https://example.com/' });
    state = video_settings_reducer(state, { type: 'status', status: { status: 'loading' } });
    expect(state.ctaLabel).toBe('Edited');
    state = video_settings_reducer(state, { type: 'status', status: { status: 'ready', settings: { ...SETTINGS, cta: null } } });
    expect([state.ctaLabel, state.ctaUrl]).toEqual(['', '']);
  });

  it.each([
    ['spaces only restore the project title', '   ', 'Demo', { kind: 'restore' }],
    ['the same title after trimming changes nothing', ' Demo ', 'Demo', { kind: 'unchanged' }],
    ['a new title is trimmed', '  Launch  ', 'Demo', { kind: 'save', text: 'Launch' }],
    ['a long title keeps its first 200 characters', 'a'.repeat(250), 'Demo', { kind: 'save', text: 'a'.repeat(200) }],
  ])('title: %s', (_case, typed, project, expected) => {
    expect(commit_title(typed, project)).toEqual(expected);
  });

  it.each([
    ['a trimmed description', ' About this \n', '', { kind: 'save', text: 'About this' }],
    ['clearing one saves the empty text', '  ', 'Before', { kind: 'save', text: '' }],
    ['the same text changes nothing', 'Before ', 'Before', { kind: 'unchanged' }],
    ['a long one keeps its first 5000 characters', 'b'.repeat(5001), '', { kind: 'save', text: 'b'.repeat(5000) }],
  ])('description: %s', (_case, typed, project, expected) => {
    expect(commit_description(typed, project)).toEqual(expected);
  });

  it.each([
    ['8 characters', '12345678', true],
    ['7 characters and a space around them', ' 1234567', false],
    ['nothing', '', false],
  ])('a password of %s can be set: %s', (_case, password, settable) => {
    expect(password_settable(password)).toBe(settable);
  });

  it.each([
    ['both filled, trimmed and the label cut to 80', ` ${'L'.repeat(100)} `, ' https://example.com ', { change: { kind: 'cta', cta: { label: 'L'.repeat(80), url: 'https://example.com' } } }],
    ['both empty removes the button', ' ', '', { change: { kind: 'cta', cta: null } }],
    ['only a label', 'Book', '  ', { error: 'Enter both a button label and URL, or clear both fields.' }],
    ['only an address', '', 'https://example.com', { error: 'Enter both a button label and URL, or clear both fields.' }],
  ])('call to action: %s', (_case, label, url, expected) => {
    expect(cta_change(label, url)).toEqual(expected);
  });
});

describe('what the panel says', () => {
  it.each<[CloudVideoChange, string | null]>([
    [{ kind: 'details', title: 'New' }, null],
    [{ kind: 'visibility', public: true }, 'Sharing on'],
    [{ kind: 'visibility', public: false }, 'Sharing off'],
    [{ kind: 'regenerateLink' }, 'New link generated'],
    [{ kind: 'permissions', allowComments: false }, 'Comments disabled'],
    [{ kind: 'permissions', allowReactions: true }, 'Reactions enabled'],
    [{ kind: 'permissions', allowDownload: true }, 'Downloads enabled'],
    [{ kind: 'password', password: 'secret123' }, 'Password set'],
    [{ kind: 'password', password: null }, 'Password removed'],
    [{ kind: 'cta', cta: { label: 'a', url: 'b' } }, 'CTA saved'],
    [{ kind: 'cta', cta: null }, 'CTA removed'],
  ])('after %j: %s', (change, message) => {
    expect(change_message(change)).toBe(message);
  });

  it('asks before the Trash, naming the web copy that stays', () => {
    expect(trash_question('Demo', false)).toBe('Move “Demo” to the Trash? You can restore it from the Trash.');
    expect(trash_question('Demo', true)).toBe('Move “Demo” to the Trash? You can restore it from the Trash. The copy on Vantorix stays until you delete it there.');
  });

  it('shows the analytics and the page of the copy', () => {
    expect(analytics_figures(null).map((figure) => figure.value)).toEqual(['0', '0', '0%', '0%']);
    expect(analytics_figures({ views: 12, viewers: 5, avgPercentWatched: 64, completionRate: 40 }).map((figure) => `${figure.label} ${figure.value}`)).toEqual([
      'Views 12',
      'Viewers 5',
      'Avg watched 64%',
      'Completion 40%',
    ]);
    expect([completed_views_text(1), completed_views_text(0), completed_views_text(3)]).toEqual(['1 completed view', '0 completed views', '3 completed views']);
    expect(comments_address('https://vantorix.test//', 'vid/9 a')).toBe('https://vantorix.test/videos/vid%2F9%20a');
  });

  const WEB = 'https://vantorix.test/';
  it.each<[string, PanelStatus, Parameters<typeof state_card>[1], unknown]>([
    ['ready shows the settings', { status: 'ready', settings: SETTINGS }, ALICE, null],
    ['loading spins', { status: 'loading' }, ALICE, { kind: 'loading' }],
    [
      'no copy points to Share, on the site without its scheme',
      { status: 'none' },
      ALICE,
      {
        kind: 'card',
        title: 'Upload to Vantorix to share',
        text: [
          "Sharing, viewer permissions, a password and viewer analytics belong to the recording's copy on vantorix.test. Use ",
          { strong: 'Share' },
          ' at the top right to upload it; these settings then show here.',
        ],
        action: null,
      },
    ],
    [
      'signed out offers the sign-in',
      { status: 'signedOut' },
      SIGNED_OUT,
      { kind: 'card', title: 'Sign in to Vantorix', text: ['This recording is on Vantorix. Sign in to change its sharing.'], action: { kind: 'signIn', label: 'Sign in to Vantorix' } },
    ],
    [
      'another site names both without their schemes',
      { status: 'otherSite', server: 'http://old.test/' },
      ALICE,
      { kind: 'card', title: 'Shared to another site', text: ['This recording was shared to old.test, not vantorix.test. Manage it there, or share it again here.'], action: null },
    ],
    ['a gone copy says why', { status: 'gone', message: 'It was deleted.' }, ALICE, { kind: 'card', title: 'Upload to Vantorix to share', text: ['It was deleted.'], action: null }],
    [
      'a copy of another organisation of the account offers the switch',
      { status: 'otherTenant', orgId: 'org_b', orgName: 'Old name' },
      member('org_a'),
      {
        kind: 'card',
        title: 'Uploaded to Bolt',
        text: ['This was uploaded to Bolt. Switch to it to change its sharing.'],
        action: { kind: 'switch', label: 'Switch to Bolt', orgId: 'org_b', target: 'Bolt' },
      },
    ],
    [
      'a personal copy switches to Personal',
      { status: 'otherTenant', orgId: null, orgName: null },
      member('org_a'),
      {
        kind: 'card',
        title: 'Uploaded to your Personal account',
        text: ['This was uploaded to your Personal account. Switch to it to change its sharing.'],
        action: { kind: 'switch', label: 'Switch to Personal', orgId: null, target: 'Personal' },
      },
    ],
    [
      'an organisation the account left cannot be switched to',
      { status: 'otherTenant', orgId: 'org_z', orgName: 'Zed' },
      member('org_a'),
      { kind: 'card', title: 'Uploaded to Zed', text: ['This was uploaded to Zed, which this account no longer belongs to.'], action: null },
    ],
    [
      'with organisations off it says where to turn them on',
      { status: 'otherTenant', orgId: 'org_a', orgName: 'Acme' },
      ALICE,
      { kind: 'card', title: 'Uploaded to Acme', text: ['This was uploaded to Acme. Turn on Organizations in Settings → Server to switch to it.'], action: null },
    ],
    [
      'a failed fetch offers another try',
      { status: 'error', message: 'Network error: refused' },
      ALICE,
      { kind: 'card', title: 'Vantorix could not be reached', text: ['Network error: refused'], action: { kind: 'retry', label: 'Try again' } },
    ],
  ])('state card: %s', (_case, status, account, expected) => {
    expect(state_card(status, account, WEB)).toEqual(expected);
  });

  it('names the site "Vantorix" when the address is unknown', () => {
    const card = state_card({ status: 'none' }, ALICE, null);
    expect(card?.kind === 'card' && card.text[0]).toContain('copy on Vantorix. Use ');
  });
});
