// @vitest-environment jsdom
import '../common/testing/dom_setup';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { FakeCore } from '../desktop/testing/fake_core';
import { WindowProvider } from '../desktop/window_context';
import { WindowPickerView } from './window_picker_view';

const CHOOSER = { id: 0, title: 'Choose a window…', appName: 'Window', width: 1280, height: 720, thumbnail: null };
const EDITOR = { id: 77, title: 'notes.txt', appName: 'Editor', width: 800, height: 600, thumbnail: null };

function draw(windows: readonly unknown[]) {
  const core = new FakeCore({ list_windows: () => windows });
  const selected: unknown[] = [];
  core.bridge.listen('window-selected', ({ payload }) => void selected.push(payload));
  render(
    <WindowProvider services={core.services()}>
      <WindowPickerView />
    </WindowProvider>,
  );
  return { core, selected };
}

describe('WindowPickerView', () => {
  it("offers the desktop's window chooser as one card and chooses it like any window", async () => {
    const { core, selected } = draw([CHOOSER]);
    const card = await screen.findByRole('button', { name: /Choose a window…/ });
    expect(card.textContent).toContain("The desktop's window chooser opens when the recording starts");
    expect(card.textContent).not.toContain('1280×720');
    await userEvent.click(card);
    await waitFor(() => expect(core.shellCalls).toContainEqual({ operation: 'close-window', value: '' }));
    expect(selected).toEqual([CHOOSER]);
  });

  it('shows a listed window by its application, title and size', async () => {
    draw([EDITOR]);
    const card = await screen.findByRole('button', { name: /Editor/ });
    expect(card.textContent).toContain('notes.txt · 800×600');
    expect(card.textContent).not.toContain('Choose a window…');
  });
});
