export * from '../../common/guide/inline_markup';
