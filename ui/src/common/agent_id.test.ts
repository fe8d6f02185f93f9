import { describe, expect, it, vi } from 'vitest';
import { agent_id_text, copy_agent_id } from './agent_id';

describe('agent_id_text', () => {
  it.each([
    [{ kind: 'video', id: 'k97abc', local: false }, 'Vantorix video videoId=k97abc'],
    [{ kind: 'video', id: '00000000-0000-4000-8000-000000000001', local: true }, 'Vantorix local video videoId=00000000-0000-4000-8000-000000000001'],
    [{ kind: 'video', id: 'k97', local: false, versionId: 'v-abc123' }, 'Vantorix video videoId=k97 versionId=v-abc123'],
    [{ kind: 'video', id: 'k97', local: false, versionId: 'main' }, 'Vantorix video videoId=k97'],
    [{ kind: 'screenshot', id: 'Screen Shot 1.png', local: true }, 'Vantorix local screenshot screenshotId="Screen Shot 1.png"'],
    [{ kind: 'guide', id: 'say"hi', local: true }, 'Vantorix local guide sopId="say\\"hi"'],
    [{ kind: 'article', id: 'a1', local: false }, 'Vantorix article articleId=a1'],
    [{ kind: 'screenshot', id: '', local: true }, null],
  ] as const)('%j', (target, text) => {
    expect(agent_id_text(target)).toBe(text);
  });
});

describe('copy_agent_id', () => {
  const tell = () => ({ success: vi.fn(), shown: vi.fn(), missing: vi.fn() });

  it('uses the first way that works', async () => {
    const told = tell();
    const second = vi.fn(async () => true);
    await copy_agent_id('Vantorix video videoId=1', [async () => Promise.reject(new Error('no')), second], told);
    expect(second).toHaveBeenCalled();
    expect(told.success).toHaveBeenCalledWith('Copied ID: paste it to your AI agent', 'Vantorix video videoId=1');
  });

  it('shows the ID when every way fails, and says when there is none', async () => {
    const told = tell();
    await copy_agent_id('Vantorix video videoId=1', [async () => false, async () => Promise.reject(new Error('no'))], told);
    expect(told.shown).toHaveBeenCalledWith('Copy this ID for your AI agent', 'Vantorix video videoId=1');
    await copy_agent_id(null, [], told);
    expect(told.missing).toHaveBeenCalledWith('This item has no ID yet.');
    expect(told.success).not.toHaveBeenCalled();
  });
});
