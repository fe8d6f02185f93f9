import { describe, expect, it } from 'vitest';
import { turn_into_entries } from './header_menus';

const local = { cloud: null };

describe('the Turn into menu', () => {
  it.each([
    ['without social presets', false, null, ['bug-report', 'article-draft', 'gif']],
    ['with templates', true, null, ['reel', 'short', 'tiktok', 'square', 'template-save', 'template-apply', 'bug-report', 'article-draft', 'gif']],
    ['with templates unavailable', true, 'Sign in first', ['reel', 'short', 'tiktok', 'square', 'templates', 'bug-report', 'article-draft', 'gif']],
  ])('%s', (_case, social, reason, ids) => {
    expect(turn_into_entries(local, social, reason).map((entry) => entry.id)).toEqual(ids);
  });

  it('gives the disabled Templates entry its reason and leaves the template entries usable', () => {
    expect(turn_into_entries(local, true, 'Sign in first').find((entry) => entry.id === 'templates')?.unavailable).toBe('Sign in first');
    expect(turn_into_entries(local, true).filter((entry) => entry.id.startsWith('template-')).map((entry) => entry.unavailable)).toEqual([null, null]);
  });
});
