import { is_block_id, new_block_id } from '../guide/guide_ids';

const IMAGE_ID = /^img-[a-z0-9]{6,32}$/;
const MOMENT_ID = /^m\d{1,4}$/;
const SOURCE_ID = /^[A-Za-z0-9_;-]{1,64}$/;

export type ArticleIdPrefix = 'topic' | 'heading' | 'para' | 'list' | 'item' | 'step' | 'note' | 'table' | 'row' | 'figure' | 'callout';

/** A video or guide id inside a source or a pending image. */
export function is_source_id(value: unknown): value is string {
  return typeof value === 'string' && SOURCE_ID.test(value);
}

export function is_moment_id(value: unknown): value is string {
  return typeof value === 'string' && MOMENT_ID.test(value);
}

export const new_image_id = (): string => new_block_id('img');

/**
 * The ids given out while one article is read: an id is kept when it is well formed and not yet
 * used anywhere in the article; otherwise a new one is made. Image ids are a namespace of their own.
 */
export interface ArticleIdBook {
  readonly id: (value: unknown, prefix: ArticleIdPrefix) => string;
  readonly image_id: (value: unknown) => string;
}

export function article_id_book(): ArticleIdBook {
  const taken = new Set<string>();
  const images = new Set<string>();
  const fresh = (set: Set<string>, make: () => string) => {
    let id = make();
    while (set.has(id)) id = make();
    return id;
  };
  return {
    id(value, prefix) {
      const id = is_block_id(value) && !taken.has(value) ? value : fresh(taken, () => new_block_id(prefix));
      taken.add(id);
      return id;
    },
    image_id(value) {
      const id = typeof value === 'string' && IMAGE_ID.test(value) && !images.has(value) ? value : fresh(images, new_image_id);
      images.add(id);
      return id;
    },
  };
}
