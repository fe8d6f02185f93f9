// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { VoiceoverDialog } from './voiceover_dialog';

describe('the voiceover dialog', () => {
  it('draws the panel inside its gate only while open', () => {
    const gate = (content: React.ReactNode) => <section aria-label="gate">{content}</section>;
    const { rerender } = render(
      <VoiceoverDialog open={false} onOpenChange={() => undefined} gate={gate}>
        <p>panel</p>
      </VoiceoverDialog>,
    );
    expect(screen.queryByText('panel')).toBeNull();
    rerender(
      <VoiceoverDialog open onOpenChange={() => undefined} gate={gate}>
        <p>panel</p>
      </VoiceoverDialog>,
    );
    const dialog = screen.getByRole('dialog', { name: 'AI voiceover' });
    expect(dialog.textContent).toContain("Turn a script or this video's transcript into narration, one clip per sentence.");
    expect(screen.getByRole('region', { name: 'gate' }).textContent).toBe('panel');
  });
});
