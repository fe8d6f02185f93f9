import { describe, expect, it } from 'vitest';
import { prepareThumbnailFile, THUMBNAIL_MAX_BYTES } from './thumbnail_file';

const encoded = new Blob(['jpeg'], { type: 'image/jpeg' });
const encode = async () => encoded;
const unreadable = async () => Promise.reject(new Error('decode failed'));

function image(type: string, size = 4): Blob {
  return new Blob([new Uint8Array(size)], { type });
}

describe('a picture made ready as the thumbnail', () => {
  it.each([
    ['a PNG keeps its bytes', image('image/png'), 'thumbnail.png', false],
    ['a JPEG keeps its bytes', image('image/jpeg'), 'thumbnail.jpg', false],
    ['a WebP becomes a JPEG', image('image/webp'), 'thumbnail.jpg', true],
    ['exactly 10 MB is still taken', image('image/png', THUMBNAIL_MAX_BYTES), 'thumbnail.png', false],
  ])('%s', async (_case, picture, name, reencoded) => {
    const file = await prepareThumbnailFile(picture, encode);
    expect(file.name).toBe(name);
    expect(file.blob).toBe(reencoded ? encoded : picture);
  });

  it.each([
    ['one byte past 10 MB', image('image/png', THUMBNAIL_MAX_BYTES + 1), encode, 'Thumbnails can be up to 10 MB.'],
    ['an image that cannot be decoded', image('image/webp'), unreadable, 'That image could not be read.'],
  ])('refuses %s', async (_case, picture, encoder, message) => {
    await expect(prepareThumbnailFile(picture, encoder)).rejects.toThrow(message);
  });
});
