import { describe, expect, it } from 'vitest';
import { drop_choice, looks_like_camera, path_stem } from './import_choice';

describe('path_stem', () => {
  it.each([
    ['/home/me/Videos/Team demo.mov', 'Team demo'],
    ['C:\\Videos\\talk.final.MP4', 'talk.final'],
    ['/tmp/.mp4', '.mp4'],
    ['/tmp/   .mov', 'Imported video'],
    ['/tmp/no-extension', 'no-extension'],
    [`/tmp/${'é'.repeat(250)}.mp4`, 'é'.repeat(200)],
  ])('%s', (path, stem) => {
    expect(path_stem(path)).toBe(stem);
  });
});

describe('looks_like_camera', () => {
  it.each([
    ['facecam.mov', true],
    ['demo-webcam.mp4', true],
    ['Cam 2.mp4', true],
    ['my_face.webm', true],
    ['cameraman.mp4', false],
    ['scam.mp4', false],
    ['demo.mp4', false],
  ])('%s', (name, expected) => {
    expect(looks_like_camera(`/x/${name}`)).toBe(expected);
  });
});

describe('drop_choice', () => {
  it.each([
    ['one video', ['/a/demo.mp4'], { choice: { path: '/a/demo.mp4', cameraPath: null } }],
    ['a camera file first', ['/a/facecam.mov', '/a/demo.mp4'], { choice: { path: '/a/demo.mp4', cameraPath: '/a/facecam.mov' } }],
    ['two camera files', ['/a/cam one.mp4', '/a/cam two.mp4'], { choice: { path: '/a/cam one.mp4', cameraPath: '/a/cam two.mp4' } }],
    ['only the first two videos count', ['/a/notes.txt', '/a/a.webm', '/a/b.M4V', '/a/c.mov'], { choice: { path: '/a/a.webm', cameraPath: '/a/b.M4V' } }],
    ['an image', ['/a/shot.png'], { error: 'Drop an MP4, MOV or WebM video to import it.' }],
    ['no extension', ['/a/movie'], { error: 'Drop an MP4, MOV or WebM video to import it.' }],
    ['nothing', [], { error: 'Drop an MP4, MOV or WebM video to import it.' }],
  ])('%s', (_, paths, expected) => {
    expect(drop_choice(paths)).toEqual(expected);
  });
});
