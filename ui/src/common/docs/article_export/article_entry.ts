import type { PictureSource } from './article_images';

/** One file of an article export: a text, or a picture as it was downloaded. */
export type ArticleEntry = { readonly path: string; readonly text: string } | { readonly path: string; readonly picture: PictureSource };
