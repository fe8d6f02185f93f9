export * from '../../common/guide/guide_text';
