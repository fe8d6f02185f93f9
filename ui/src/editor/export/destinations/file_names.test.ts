import { describe, expect, it } from 'vitest';
import { desktop_file_name, gif_file_name, upload_title } from './file_names';

describe('desktop file names', () => {
  it.each([
    ['Café demo-16x9.mp4', 'Caf-demo-16x9.mp4'],
    ['--..x..--.webm', 'x.-.webm'],
    ['.mp4', 'mp4.mp4'],
    ['!!!', 'recording.mp4'],
    ['clip.MOV', 'clip.MOV'],
    ['noextension', 'noextension.mp4'],
    [`${'a'.repeat(200)}.webm`, `${'a'.repeat(155)}.webm`],
  ])('the desktop name of %j is %j', (name, expected) => {
    expect(desktop_file_name(name)).toBe(expected);
  });

  it.each([
    ['Demo-2s-5s.gif', 'Demo-2s-5s.gif'],
    ['My demo!.GIF', 'My-demo-.GIF'],
    ['.gif', 'recording.gif'],
    ['demo.mp4', 'recording.gif'],
  ])('the GIF name of %j is %j', (name, expected) => {
    expect(gif_file_name(name)).toBe(expected);
  });

  it('titles an upload with the shape name and cuts it to 200 characters', () => {
    expect(upload_title('  Demo ', '9:16')).toBe('Demo · Vertical 9:16');
    expect(upload_title('', null)).toBe('Untitled recording · Original');
    expect(Array.from(upload_title('é'.repeat(300), '1:1'))).toHaveLength(200);
  });
});
