import { describe, expect, it } from 'vitest';
import { list_library, read_list_options } from './library_listing';

describe('list_library', () => {
  // The projects' answer waits for the screenshots to be asked: asking one after the other never ends.
  it('asks for the projects and the screenshots at once', async () => {
    let screenshotsAsked = (): void => undefined;
    const asked = new Promise<void>((resolve) => (screenshotsAsked = resolve));
    const host = {
      listProjects: async () => {
        await asked;
        return [];
      },
      listScreenshots: async () => {
        screenshotsAsked();
        return [];
      },
    };
    await expect(list_library(host, read_list_options({ type: 'all' }, null))).resolves.toEqual([]);
  });

  it('asks only for what the type lists', async () => {
    const asked: string[] = [];
    const host = {
      listProjects: async () => (asked.push('projects'), []),
      listScreenshots: async () => (asked.push('screenshots'), []),
    };
    await list_library(host, read_list_options({ type: 'images' }, null));
    await list_library(host, read_list_options({}, null));
    expect(asked).toEqual(['screenshots', 'projects']);
  });
});
