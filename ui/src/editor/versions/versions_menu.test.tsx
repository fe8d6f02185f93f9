// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { project_fixture } from '../../common/project/testing/project_fixture';
import { edit_entries } from '../../common/project/version_entries';
import { Toaster } from '../../common/ui/toaster';
import { TooltipProvider } from '../../common/ui/tooltip';
import type { VersionsAdapter } from './versions_adapter';
import { VersionsMenu } from './versions_menu';
import { VersionsPopover } from './versions_popover';

const version = (n: number, patch: Record<string, unknown> = {}) => ({
  id: `v-${String(n).padStart(6, '0')}`,
  name: `Version ${n + 1}`,
  kind: 'version',
  order: n,
  editState: null,
  zoomEffects: [],
  editRevision: 0,
  ...patch,
});

/** An adapter that records what the menu asks of it; `hold` keeps its actions running. */
function recordingAdapter(versions: unknown[], activeVersionId: string, defaultVersionId: string | null = null) {
  const calls: string[] = [];
  const project = project_fixture({ versions, defaultVersionId });
  let release: () => void = () => undefined;
  const held = () => new Promise<void>((resolve) => (release = resolve));
  const adapter: VersionsAdapter = {
    versions: edit_entries(project),
    activeVersionId,
    select: (id) => calls.push(`open ${id}`),
    createBlank: async () => {
      calls.push('blank');
      await held();
      return 'v-new000';
    },
    duplicate: async (id) => (calls.push(`duplicate ${id}`), 'v-copy00'),
    createClips: async () => [],
    rename: async (id, name) => void calls.push(`rename ${id} ${name}`),
    remove: async (id) => void calls.push(`remove ${id}`),
    setDefault: async (id) => void calls.push(`default ${id}`),
  };
  return { adapter, calls, release: () => release() };
}

function draw(element: React.ReactElement) {
  return render(
    <TooltipProvider>
      {element}
      <Toaster />
    </TooltipProvider>,
  );
}

describe('the versions menu', { timeout: 30_000 }, () => {
  it('deletes the open default version after asking, then opens Main', async () => {
    const { adapter, calls } = recordingAdapter([version(1), version(2)], 'v-000002', 'v-000002');
    const flushes: string[] = [];
    draw(<VersionsMenu adapter={adapter} flush={async () => void flushes.push('flush')} onCreateClip={() => undefined} />);
    await userEvent.click(screen.getByRole('button', { name: 'Versions of this recording' }));
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Manage versions…' }));
    const manage = await screen.findByRole('dialog', { name: 'Manage versions' });
    await userEvent.click(within(manage).getByRole('button', { name: 'Delete Version 3' }));
    const ask = await screen.findByRole('alertdialog', { name: 'Delete Version 3?' });
    await userEvent.click(within(ask).getByRole('button', { name: 'Delete version' }));
    await screen.findByText('Version 3 deleted');
    expect(flushes).toEqual(['flush']);
    expect(calls).toEqual(['remove v-000002', 'open main']);
  });

  it('runs one action at a time and renames with the trimmed name', async () => {
    const { adapter, calls, release } = recordingAdapter([version(1)], 'main');
    draw(<VersionsPopover adapter={adapter} flush={async () => undefined} onCreateClip={() => undefined} />);
    const trigger = screen.getByRole('button', { name: 'Versions' });
    expect(within(trigger).getByText('2')).toBeTruthy();
    await userEvent.click(trigger);
    await userEvent.click(await screen.findByRole('button', { name: /New version/ }));
    expect(screen.getByRole('button', { name: /Duplicate Main/ }).hasAttribute('disabled')).toBe(true);
    release();
    await screen.findByText('New version made');
    expect(calls).toEqual(['blank', 'open v-new000']);

    await userEvent.click(screen.getByRole('button', { name: 'Versions' }));
    await userEvent.click(await screen.findByRole('button', { name: 'Rename Version 2' }));
    const dialog = await screen.findByRole('dialog', { name: 'Rename version' });
    const field = within(dialog).getByLabelText('Version name');
    await userEvent.clear(field);
    await userEvent.type(field, '  Teaser  ');
    await userEvent.click(within(dialog).getByRole('button', { name: 'Rename' }));
    await waitFor(() => expect(calls).toContain('rename v-000001 Teaser'));
  });

  it('offers no new versions at the limit of 50 edits', async () => {
    const { adapter } = recordingAdapter(Array.from({ length: 49 }, (_, n) => version(n + 1)), 'main');
    draw(<VersionsMenu adapter={adapter} flush={async () => undefined} onCreateClip={() => undefined} />);
    await userEvent.click(screen.getByRole('button', { name: 'Versions of this recording' }));
    // Found by its text: a role query over fifty entries computes every entry's name, seconds in jsdom.
    const entry = (await screen.findByText('New version from Main')).closest('[role="menuitem"]');
    expect(entry?.getAttribute('aria-disabled')).toBe('true');
    expect(screen.getByText('A recording can have up to 50 versions.')).toBeTruthy();
  });
});
